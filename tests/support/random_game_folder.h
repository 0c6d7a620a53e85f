#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_load.h"

namespace quelltide::testing {

// How large a random game folder is and which of its faults it has.
struct RandomFolderShape {
    int areas = 3;             // each with an IDE, an IPL and a collision file, besides the default ones
    int modelsPerArea = 16;    // definitions, about
    int instancesPerArea = 30; // inst lines, about
    // Files missing of every kind the level files name (and now and then a
    // level file, an image's directory or the cutscene directory), models
    // without collision, 2dfx lines for models not defined yet, the
    // directives in any order. Without it the load crashes nowhere.
    bool damaged = true;
    // Collision files with boxes for the models; without them only the
    // game's own boxes, and big buildings, keep a placement from crashing.
    bool collisions = true;
    bool overflowTreadables = false; // more than 1,250 path objects placed
    // More definitions than a store holds, more 2dfx lines than theirs, more
    // object.dat lines than its table.
    bool overflowStores = false;
    // The executable's tables made small: a texture store a few slots past
    // the game's own (or, half the time, one past the streaming table's 850
    // dictionaries, and that many names), more model files for no model
    // than the extra objects directory holds, more cutscenes than theirs.
    bool overflowTables = false;
};

// About the size of the game's own map: some 40 files, 16,000 instances and
// thousands of collision entries, undamaged.
RandomFolderShape vanillaSizedShape();

// A game folder made at random from `seed`: level files, IDE, IPL,
// collision and object.dat files, images' directories and the cutscene
// directory that look like the game's own and are full of the ways the game
// reads them that a tidy parser would not: line ends of every kind, control
// bytes and bytes 0x80-0xFF, commas and tabs, lines past 255 bytes, prefixes
// of section words and directives, EXIT lines of both kinds, paths spelled in
// every way Windows finds (DOS devices too), redefinitions, path groups split
// by end, ids past the tables, rotations, big buildings at the edge of 300,
// instances past the world's edge, texture dictionaries shared and of an
// area's own, CDIMAGE lines, directory entries for models, dictionaries and
// nothing, in two images, of size 0, of extensions the game skips, and cut
// short.
//
// The folder stays inside what the game does the same way every time: no two
// files whose names differ only in letter case, no path out of the folder, no
// placement of a hier, cars or peds model, no collision entry cut short, no
// name of 24 bytes or more, no directive line that ends before its path, no
// path group before a type word, and every instance's rectangle at least 0.05
// from a sector's edge (so 32- and 64-bit arithmetic agree on its sectors).
// Directory entries always end their names with a zero byte after a '.' (a
// short last one too, with what the game keeps of the one before), and a
// directory's first entry is whole; image paths add no dots or blanks of
// their own, at most 9 images are read and a path of 64 bytes or more only
// in the last one; a dictionary name of 20 bytes or more is named once and
// shares its first 20 with no other.
//
// `quirks`, when given, receives the names (from randomFolderQuirks()) of the
// quirks the folder holds.
GameFolder randomGameFolder(std::uint32_t seed, const RandomFolderShape& shape = {},
                            std::set<std::string>* quirks = nullptr);

// Every quirk the generator writes, by name.
const std::vector<std::string>& randomFolderQuirks();

} // namespace quelltide::testing
