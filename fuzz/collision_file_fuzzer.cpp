// A collision file on any bytes, read as the game reads it: in binary, entry
// after entry. Properties: no crash, hang or sanitizer report; the models'
// boxes handed on are exactly those of a plain walk of the entries' headers
// (each entry whose body holds the name and the bounds, in order, with the
// name to its first zero and the box's bytes as they stand), so that a file
// of N bytes hands on at most N / 72 and has at most N / 8 entries; each is
// handed on once its bytes are handed over; every problem stands at the start
// of an entry of the walk, no earlier than the one before, at most two an
// entry and one more at the end; whole and in pieces of any size, the same
// boxes and problems.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/collision_file.h"
#include "fuzz/map_readers.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;
using namespace quelltide::fuzz;

const std::string kFile = "data/a.col";

constexpr std::uint64_t kHeaderBytes = 8;
// The name of 24 bytes, the bounding sphere and the box.
constexpr std::uint64_t kBoundsBytes = 64;

std::uint32_t littleEndian32(std::string_view bytes, std::uint64_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::uint64_t>(i)]);
    return value;
}

float floatAt(std::string_view bytes, std::uint64_t at) {
    const std::uint32_t bits = littleEndian32(bytes, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Entry {
    std::uint64_t start;
    std::string_view name;
    game::Box box;
};

// The entries as their headers chain them: where each starts, and the boxes
// of those whose body holds the bounds.
struct Walk {
    std::vector<std::uint64_t> starts;
    std::vector<Entry> boxes;
};

FUZZ_UNCOVERED Walk walk(std::string_view bytes) {
    Walk walk;
    for (std::uint64_t at = 0; at < bytes.size();) {
        walk.starts.push_back(at);
        if (bytes.size() - at < kHeaderBytes) break;
        const std::uint32_t size = littleEndian32(bytes, at + 4);
        const std::uint64_t body = at + kHeaderBytes;
        if (size >= kBoundsBytes && bytes.size() - body >= kBoundsBytes) {
            const std::string_view name = bytes.substr(body, 24);
            const auto vectorAt = [&](std::uint64_t offset) {
                return game::Vector{floatAt(bytes, body + offset), floatAt(bytes, body + offset + 4),
                                    floatAt(bytes, body + offset + 8)};
            };
            walk.boxes.push_back({at, name.substr(0, name.find('\0')), {vectorAt(40), vectorAt(52)}});
        }
        at = body + size;
    }
    return walk;
}

bool sameBits(const game::Vector& a, const game::Vector& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class BoxLog final : public EntryLog {
public:
    BoxLog(Progress& progress, const Walk& walk) : EntryLog(kFile, progress, Places::OfBytes), walk_(walk) {}

    FUZZ_UNCOVERED void collision(std::string_view name, const game::Box& box) override {
        FUZZ_CHECK(next_ < walk_.boxes.size());
        const Entry& expected = walk_.boxes[next_++];
        FUZZ_CHECK(name == expected.name && sameBits(box.min, expected.box.min) && sameBits(box.max, expected.box.max));
        FUZZ_CHECK(progress_.bytes >= expected.start + kHeaderBytes + kBoundsBytes);
        EntryLog::collision(name, box);
    }

    FUZZ_UNCOVERED void problem(DataProblem problem) override {
        const auto start = static_cast<std::uint64_t>(problem.number);
        FUZZ_CHECK(std::binary_search(walk_.starts.begin(), walk_.starts.end(), start));
        EntryLog::problem(std::move(problem));
    }

    std::size_t boxes() const { return next_; }

private:
    const Walk& walk_;
    std::size_t next_ = 0;
};

std::string read(std::string_view bytes, const Walk& walk, Feed how) {
    Progress progress;
    BoxLog log(progress, walk);
    CollisionFile collisions(log, kFile);
    feed(bytes, collisions, how, progress);
    FUZZ_CHECK(log.boxes() == walk.boxes.size());
    FUZZ_CHECK(log.problems() <= 2 * walk.starts.size() + 1);
    return log.text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Walk entries = walk(bytes);
    FUZZ_CHECK(entries.boxes.size() <= size / (kHeaderBytes + kBoundsBytes));
    FUZZ_CHECK(entries.starts.size() <= (size + kHeaderBytes - 1) / kHeaderBytes);
    checkSameLog(read(bytes, entries, Feed::Whole), read(bytes, entries, Feed::InPieces));
    return 0;
}
