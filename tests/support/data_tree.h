#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/map_data_reader.h"
#include "core/map/map_formats.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"

namespace quelltide::testing {

// How large and how damaged a random data tree is.
struct DataTreeShape {
    int ideFiles = 3; // besides the one default.dat names
    int iplFiles = 3;
    int linesPerFile = 30; // of each IDE and IPL file, about
    // Lines that do not read, unknown model ids, missing files, cut lines, a
    // missing object.dat or level file; without it every line reads.
    bool damaged = true;
};

// A game folder's data files made at random from a seed, with what reading
// them must give. The generator decides the fate of each line as it writes
// it, by the rules of the game's load (which model each id names, whether it
// is dynamic or has path nodes at that moment, which line is no entry), and
// never by reading the text back.
//
// The files use both line breaks, comments, commas and tabs, letters in any
// case in the paths that name them, in their names on disk and in model
// names, Cyrillic folder names, stray bytes in comments and in sections that
// place nothing, sections left open, path groups cut short, instances in
// sections that place nothing, a file named twice and models defined again.
struct DataTree {
    LevelFileNames names; // the name slots' texts, Windows-1251
    // Content by path relative to the game's folder as it stands on disk, "/"
    // between names, UTF-8.
    std::map<std::string, std::string> files;

    PoolCounts placed;
    std::vector<std::string> filesRead; // relative, as on disk
    std::vector<std::string> problems;  // as describe() gives them, relative
    bool holdsDataFiles = true;
    std::uint64_t lines = 0; // in all files

    void writeTo(FakeFileSystem& fileSystem, const std::string& folder) const;
    void writeTo(const std::filesystem::path& folder) const;
    // Makes the name slots of `executable`, of `layout`, name this tree's level files.
    void nameIn(GameFile& executable, Layout layout) const;
};

DataTree randomDataTree(std::uint32_t seed, const DataTreeShape& shape = {});

} // namespace quelltide::testing
