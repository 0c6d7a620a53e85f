#include "tests/support/game_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/executable/game_builds.h"

namespace quelltide::testing {

namespace {

// SplitMix64's finalizer: every bit of the input reaches every bit of the
// output, so neighbouring words of the base look unrelated.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

using Span = std::pair<std::uint64_t, std::uint64_t>; // [first, end)

} // namespace

GameFile::GameFile(std::uint64_t size, std::uint32_t seed) : size_(size), baseSize_(size), seed_(seed) {}

GameFile::GameFile(const Bytes& content) {
    write(0, content);
}

// One hash gives the eight bytes of a word; the seed and the word's index do
// not overlap for any file below 32 GiB.
std::uint64_t GameFile::baseWord(std::uint64_t index) const {
    return mixed((std::uint64_t{seed_} << 32) ^ index);
}

std::uint8_t GameFile::at(std::uint64_t offset) const {
    std::uint8_t byte;
    read(offset, 1, &byte);
    return byte;
}

Bytes GameFile::read(std::uint64_t offset, std::size_t count) const {
    Bytes bytes(count);
    read(offset, count, bytes.data());
    return bytes;
}

void GameFile::read(std::uint64_t offset, std::size_t count, std::uint8_t* out) const {
    if (offset > size_ || count > size_ - offset)
        throw std::out_of_range("reading " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                                " of a file of " + std::to_string(size_));
    const std::uint64_t end = offset + count;
    // A word's hash at a time: reading the whole base of a large file is the
    // slow part of comparing it with one of another base.
    const std::uint64_t baseEnd = std::min(end, baseSize_);
    std::uint64_t at = offset;
    while (at < baseEnd) {
        const std::uint64_t word = baseWord(at >> 3);
        for (const std::uint64_t wordEnd = std::min(baseEnd, (at | 7) + 1); at < wordEnd; ++at)
            out[at - offset] = static_cast<std::uint8_t>(word >> (8 * (at & 7)));
    }
    std::fill(out + (at - offset), out + count, std::uint8_t{0});
    auto run = written_.upper_bound(offset);
    if (run != written_.begin()) --run;
    for (; run != written_.end() && run->first < end; ++run) {
        const std::uint64_t from = std::max(offset, run->first);
        const std::uint64_t to = std::min(end, run->first + run->second.size());
        if (from < to)
            std::copy(run->second.begin() + static_cast<std::ptrdiff_t>(from - run->first),
                      run->second.begin() + static_cast<std::ptrdiff_t>(to - run->first), out + (from - offset));
    }
}

Bytes GameFile::bytes() const {
    return read(0, static_cast<std::size_t>(size_));
}

void GameFile::write(std::uint64_t offset, const std::uint8_t* data, std::size_t count) {
    if (count == 0) return; // as on a real file, even past the end
    const std::uint64_t end = offset + count;
    size_ = std::max(size_, end);

    // The runs that overlap or touch [offset, end) merge with it into one.
    auto first = written_.upper_bound(offset);
    if (first != written_.begin()) {
        const auto before = std::prev(first);
        if (before->first + before->second.size() >= offset) first = before;
    }
    const auto last = written_.upper_bound(end);
    std::uint64_t start = offset;
    std::uint64_t stop = end;
    if (first != last) {
        start = std::min(start, first->first);
        const auto back = std::prev(last);
        stop = std::max(stop, back->first + back->second.size());
    }
    Bytes run(static_cast<std::size_t>(stop - start));
    for (auto old = first; old != last; ++old)
        std::copy(old->second.begin(), old->second.end(),
                  run.begin() + static_cast<std::ptrdiff_t>(old->first - start));
    std::copy_n(data, count, run.begin() + static_cast<std::ptrdiff_t>(offset - start));
    written_.erase(first, last);
    written_.emplace(start, std::move(run));
}

void GameFile::resize(std::uint64_t size) {
    if (size > size_) {
        baseSize_ = std::min(baseSize_, size_); // what lies past the old end reads as zeros
        size_ = size;
        return;
    }
    size_ = size;
    baseSize_ = std::min(baseSize_, size);
    // Runs past the new end go; a run across it is cut.
    written_.erase(written_.lower_bound(size), written_.end());
    if (!written_.empty()) {
        auto& [first, bytes] = *std::prev(written_.end());
        if (first + bytes.size() > size) bytes.resize(static_cast<std::size_t>(size - first));
    }
}

std::vector<std::uint64_t> differingOffsets(const GameFile& a, const GameFile& b, std::size_t most) {
    const std::uint64_t size = std::min(a.size_, b.size_);
    // Files of one base can differ only where either was written; any other
    // pair is compared over its whole length.
    std::vector<Span> spans;
    if (a.seed_ == b.seed_ && a.baseSize_ == b.baseSize_) {
        // A run that the other file holds too, at the same place, differs nowhere.
        for (const auto& [one, other] : {std::pair(&a, &b), std::pair(&b, &a)})
            for (const auto& [first, bytes] : one->written_) {
                const auto same = other->written_.find(first);
                if (same == other->written_.end() || same->second != bytes)
                    spans.emplace_back(first, first + bytes.size());
            }
        std::sort(spans.begin(), spans.end());
    } else {
        spans.emplace_back(0, size);
    }

    std::vector<std::uint64_t> offsets;
    constexpr std::uint64_t kChunk = 64 * 1024;
    std::uint64_t checkedTo = 0;
    for (const auto& [first, spanEnd] : spans) {
        const std::uint64_t end = std::min(spanEnd, size);
        for (std::uint64_t at = std::max(first, checkedTo); at < end; at += kChunk) {
            const auto count = static_cast<std::size_t>(std::min(kChunk, end - at));
            const Bytes bytesOfA = a.read(at, count);
            const Bytes bytesOfB = b.read(at, count);
            for (std::size_t i = 0; i < count; ++i) {
                if (bytesOfA[i] == bytesOfB[i]) continue;
                offsets.push_back(at + i);
                if (offsets.size() == most) return offsets;
            }
        }
        checkedTo = std::max(checkedTo, end);
    }
    return offsets;
}

std::optional<std::uint64_t> firstDifference(const GameFile& a, const GameFile& b) {
    const std::vector<std::uint64_t> first = differingOffsets(a, b, 1);
    if (first.empty()) return std::nullopt;
    return first.front();
}

GameFile patched(GameFile file, std::uint64_t offset, const Bytes& bytes) {
    file.write(offset, bytes);
    return file;
}

void saveFieldText(GameFile& file, Layout layout, const Field& field, std::string_view text) {
    file.write(field.offset(layout), saveBytes(field, text));
}

void writeFile(const std::filesystem::path& path, const GameFile& content) {
    const Bytes bytes = content.bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.u8string());
}

GameFile readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.u8string());
    return GameFile(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::uint64_t sizeOf(Layout layout) {
    for (const GameBuild& build : kGameBuilds)
        if (build.layout == layout) return build.fileSize;
    throw std::logic_error("no build has this layout");
}

} // namespace quelltide::testing
