#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/data_problems.h"
#include "core/map/map_formats.h"
#include "core/platform/file_system.h"

namespace quelltide {

// The name slots of the executable that name the two level files, which the
// game reads in this order.
inline constexpr int kDefaultDatField = 24;
inline constexpr int kGta3DatField = 25;

// Read at the first IPL directive, from this fixed path.
inline constexpr std::string_view kObjectDatPath = "DATA\\OBJECT.DAT";

// The texts of those two slots, as the executable holds them: Windows-1251 bytes.
struct LevelFileNames {
    std::string defaultDat;
    std::string gta3Dat;
};

// What the map of a game folder takes of the pools the map fills at load.
struct MapDataReport {
    PoolCounts placed;
    // Every data file opened, as opened, in the order the game reads them.
    std::vector<std::string> filesRead;
    std::vector<DataProblem> problems;
    // Problems past the ones kept (DataProblems::kKept), counted only.
    std::uint64_t problemsOmitted = 0;
    // Whether the folder holds either level file. Without them nothing else
    // is read, and the problems are only that both are missing.
    bool holdsDataFiles = false;
};

// Reads the game's data files in `gameFolder` (UTF-8) as the game reads them
// when it loads the map, and counts the instances that each pool receives.
// A damaged file, a missing one or one that cannot be read is a problem of
// the report, never an exception; the rest is read as if it were not there.
// Each file is read front to back, in pieces, where the game reads it: a
// file named twice is read twice and places twice, as in the game.
MapDataReport readMapData(FileSystem& fileSystem, const std::string& gameFolder, const LevelFileNames& names);

} // namespace quelltide
