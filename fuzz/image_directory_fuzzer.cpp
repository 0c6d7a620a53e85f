// The reader of an image's directory on any bytes. Properties: no crash or
// sanitizer report, nothing read past the input (each piece is a buffer of
// its own size); an input of N bytes gives ceil(N / 32) entries, numbered in
// the input's order; every entry's name and extension lie inside its 24
// bytes, and the kind is what they spell; an entry the input holds whole has
// the input's size; and reading in pieces of any size gives what reading the
// input whole gives.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/image_directory.h"
#include "fuzz/properties.h"
#include "tests/support/recorded_entries.h"

namespace {

using namespace quelltide;

using Entry = testing::RecordedEntry;

// The pieces' sizes: all `fixed` bytes, or with `fixed` 0 from 1 to 40 as a
// generator seeded by the input's size gives them.
class PieceSizes {
public:
    PieceSizes(std::size_t fixed, std::size_t seed) : fixed_(fixed), state_(static_cast<std::uint32_t>(seed) | 1u) {}
    std::size_t next() {
        if (fixed_ > 0) return fixed_;
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return 1 + state_ % 40;
    }

private:
    std::size_t fixed_;
    std::uint32_t state_;
};

// Each piece in a heap block of exactly its size, so that a read past it is
// one the address sanitizer sees.
std::vector<Entry> read(std::string_view input, PieceSizes sizes) {
    testing::RecordedEntries recording;
    ImageDirectory directory(recording);
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t size = std::min(sizes.next(), input.size() - at);
        const auto piece = std::make_unique<char[]>(size);
        std::memcpy(piece.get(), input.data() + at, size);
        directory.feed(std::string_view(piece.get(), size));
        at += size;
    }
    directory.finish();
    return recording.entries;
}

std::uint32_t sizeAt(std::string_view input, std::size_t at) {
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 4; ++i)
        size |= std::uint32_t{static_cast<unsigned char>(input[at + 4 + i])} << (8 * i);
    return size;
}

void checkEntries(std::string_view input, const std::vector<Entry>& entries) {
    FUZZ_CHECK(entries.size() == (input.size() + kDirectoryEntryBytes - 1) / kDirectoryEntryBytes);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        FUZZ_CHECK(entry.number == i + 1);
        const std::size_t at = i * kDirectoryEntryBytes;
        FUZZ_CHECK(entry.cut == (input.size() - at < kDirectoryEntryBytes));
        if (!entry.cut) FUZZ_CHECK(entry.size == sizeAt(input, at));
        const bool dotted = entry.kind != EntryKind::NoDot;
        FUZZ_CHECK(dotted || (entry.name.empty() && entry.extension.empty()));
        FUZZ_CHECK(!dotted || entry.name.size() + 1 + entry.extension.size() <= kEntryNameBytes);
        FUZZ_CHECK(entry.name.find('.') == std::string::npos && entry.name.find('\0') == std::string::npos);
        FUZZ_CHECK(entry.extension.find('\0') == std::string::npos);
        if (entry.kind == EntryKind::Model) FUZZ_CHECK(entry.extension == "DFF" || entry.extension == "dff");
        if (entry.kind == EntryKind::Textures) FUZZ_CHECK(entry.extension == "TXD" || entry.extension == "txd");
        // A name that the input holds whole, with a zero byte after its
        // extension, needs nothing from the entry before.
        if (!entry.cut && dotted && entry.kind != EntryKind::Unended) {
            const std::string_view name = input.substr(at + 8, kEntryNameBytes);
            FUZZ_CHECK(name.substr(0, entry.name.size()) == entry.name);
            FUZZ_CHECK(name[entry.name.size()] == '.');
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<Entry> whole = read(input, PieceSizes(std::max<std::size_t>(size, 1), 0));
    checkEntries(input, whole);
    // Pieces of one size that the input's length picks, and of sizes that change from piece to piece.
    FUZZ_CHECK(read(input, PieceSizes(1 + size % 67, 0)) == whole);
    FUZZ_CHECK(read(input, PieceSizes(0, size)) == whole);
    return 0;
}
