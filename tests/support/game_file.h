#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/executable/conversions.h"
#include "core/executable/field_table.h"

namespace quelltide::testing {

// The one model of a whole file in the tests, a game executable above all:
// made, patched and compared in memory, and written to or read from a disk.
//
// Its content is a seeded pseudo-random base, worked out from the offset
// whenever it is read and never stored, plus the bytes written over it.
// Copying or comparing a file of the game's 2.4 MB then costs what was
// written to it rather than its size, which matters to the tests that build
// a fresh file for every failure point.
class GameFile {
public:
    // An empty file.
    GameFile() = default;
    // `size` bytes of pseudo-random content fixed by `seed`.
    GameFile(std::uint64_t size, std::uint32_t seed);
    // Exactly `content`, for small files whose bytes a test spells out.
    GameFile(const Bytes& content); // not explicit: a file of spelled-out bytes is those bytes

    std::uint64_t size() const { return size_; }
    std::uint8_t at(std::uint64_t offset) const;
    // Throws std::out_of_range for a range that does not lie inside the file.
    Bytes read(std::uint64_t offset, std::size_t count) const;
    void read(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;
    // The whole content, for a copy on disk.
    Bytes bytes() const;

    // Puts `data` at `offset` as a write to a real file does: a write that
    // ends past the end grows the file, and the bytes between the old end and
    // `offset` read as zeros.
    void write(std::uint64_t offset, const std::uint8_t* data, std::size_t count);
    void write(std::uint64_t offset, const Bytes& data) { write(offset, data.data(), data.size()); }

    // Cuts the file to `size` bytes, or grows it with zeros, as truncating a real file does.
    void resize(std::uint64_t size);

    // The offsets at which two files differ, within the shorter of them, in
    // increasing order, `most` of them at the most. Files of one base are
    // compared where either was written, whatever their size; any other pair
    // byte for byte.
    friend std::vector<std::uint64_t> differingOffsets(const GameFile& a, const GameFile& b, std::size_t most);
    friend bool operator==(const GameFile& a, const GameFile& b) {
        return a.size() == b.size() && differingOffsets(a, b, 1).empty();
    }
    friend bool operator!=(const GameFile& a, const GameFile& b) { return !(a == b); }

private:
    // The eight bytes of the base from offset 8 * `index` on, the first in the lowest bits.
    std::uint64_t baseWord(std::uint64_t index) const;

    std::uint64_t size_ = 0;
    std::uint64_t baseSize_ = 0; // past it, and where nothing was written, the file holds zeros
    std::uint32_t seed_ = 0;
    std::map<std::uint64_t, Bytes> written_; // by first offset; runs neither overlap nor touch
};

std::vector<std::uint64_t> differingOffsets(const GameFile& a, const GameFile& b,
                                            std::size_t most = std::numeric_limits<std::size_t>::max());
// The first of them, or none.
std::optional<std::uint64_t> firstDifference(const GameFile& a, const GameFile& b);

// `file` with `bytes` put at `offset`.
GameFile patched(GameFile file, std::uint64_t offset, const Bytes& bytes);

// Puts `text` into the slot of `field` in `layout` as Save writes it there.
void saveFieldText(GameFile& file, Layout layout, const Field& field, std::string_view text);

// Names the size of a file in test output, rather than printing megabytes.
inline void PrintTo(const GameFile& file, std::ostream* out) {
    *out << "a file of " << file.size() << " bytes";
}

void writeFile(const std::filesystem::path& path, const GameFile& content);
GameFile readFile(const std::filesystem::path& path);

// The size of the build that has this layout.
std::uint64_t sizeOf(Layout layout);

} // namespace quelltide::testing

namespace quelltide {
// Names the layout in test output.
inline void PrintTo(Layout layout, std::ostream* out) {
    *out << (layout == Layout::Size246000 ? "0x246000 layout" : "0x245000 layout");
}
} // namespace quelltide
