#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/random_game_text.h"

// The binary directories of the random game folders: an image's, whose
// entries the game hands to models and texture dictionaries, and the
// cutscene directory, whose entries it only counts.
namespace quelltide::testing::generator {

// An entry an image's directory is to hold.
struct ImageEntry {
    std::string name;      // before its '.': under 20 bytes, no '.' and no zero byte
    std::string extension; // DFF, txd, Dff, col ...
    std::uint32_t size = 1;
};

// The bytes of an image's directory, 32 a entry: offset and size, then the
// name in 24 bytes. Now and then bytes are left after a name's zero byte, or
// the last entry is cut short where the bytes the game keeps of the entry
// before it (its first '.' made a zero) still end the name with a zero after
// a '.'.
std::string imageDirectoryBytes(Random& random, const std::vector<ImageEntry>& entries, QuirkLog& log);

// The bytes of a cutscene directory of `entries` entries, the last now and
// then cut short.
std::string cutsceneDirectoryBytes(Random& random, int entries, QuirkLog& log);

} // namespace quelltide::testing::generator
