#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/map/byte_pieces.h"

namespace quelltide {

// An image's directory (models\gta3.dir, a CDIMAGE's, models\txd.dir, and
// anim\cuts.dir alike): entries of 32 bytes, each a little-endian offset and
// size in 2,048-byte sectors, then a name of 24 bytes. The game reads them
// one at a time into one buffer until a read gives nothing.
inline constexpr std::size_t kDirectoryEntryBytes = 32;
inline constexpr std::size_t kEntryNameBytes = 24;

// What an entry's name says of its file, once the game has cut the name at
// its first '.' and compared the rest, as a whole C string, with its words.
enum class EntryKind {
    Model,    // "DFF" or "dff" exactly
    Textures, // "TXD" or "txd" exactly
    Other,    // anything else, which the game passes over
    // No '.' before the name ends, at its zero byte or its 24th: the game
    // reads through nothing, or on past the entry.
    NoDot,
    // No zero byte after the '.' in the 24, and what stands there may still
    // be the start of one of the words: the game compares on past the entry.
    Unended,
};

struct DirectoryEntry {
    std::uint64_t number;       // from 1, in the file's order
    std::uint32_t size;         // in sectors; 0 gives the file nothing the game counts
    std::string_view name;      // before the '.'; empty for NoDot
    std::string_view extension; // after it, up to the zero byte or the 24th
    EntryKind kind;
    // The file ends inside the entry: the game's read left the rest of its
    // buffer as the entry before left it (with that entry's name cut), or,
    // for the first entry, as its memory held it (taken here as zero bytes).
    bool cut;
};

// Takes the entries of one directory, in order. An entry's views point into
// the reader's buffer and last only for the call.
class DirectoryEntries {
public:
    virtual ~DirectoryEntries() = default;
    virtual void entry(const DirectoryEntry& entry) = 0;
};

// Reads a directory's bytes, in pieces of any size, as the game reads it: one
// entry every 32 bytes, and a last one for what is left, however short.
class ImageDirectory final : public ByteSink {
public:
    explicit ImageDirectory(DirectoryEntries& entries) : entries_(entries) {}

    bool feed(std::string_view piece) override;
    void finish() override;

private:
    void deliver();

    DirectoryEntries& entries_;
    // The game's one buffer, which each read overwrites from its start.
    std::array<char, kDirectoryEntryBytes> buffer_{};
    std::size_t held_ = 0;
    std::uint64_t delivered_ = 0;
};

// The directory the game opens for an image: the image's path with the three
// bytes after its last '.' made "DIR" (so ".IMGX" gives ".DIRX"), or why it
// cannot: a path without a '.' (the game writes through nothing), or fewer than
// three bytes after the '.' (it writes over the path's end into what its
// buffer held).
struct DirectoryPath {
    enum class Outcome { Found, NoDot, ShortExtension };
    Outcome outcome;
    std::string path; // Found
};
DirectoryPath directoryPathOf(std::string_view imagePath);

} // namespace quelltide
