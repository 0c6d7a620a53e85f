#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/data_problems.h"
#include "core/map/load_events.h"
#include "core/map/map_load.h"
#include "core/map/unchecked_file.h"
#include "core/platform/file_system.h"

namespace quelltide {

// The name slots of the executable that name the two level files, which the
// game reads in this order.
inline constexpr int kDefaultDatField = 24;
inline constexpr int kGta3DatField = 25;

// Read at the first IPL directive of each level file, from this fixed path.
inline constexpr std::string_view kObjectDatPath = "DATA\\OBJECT.DAT";

// The names in those two slots as the game reads them: the bytes from the
// slot's start to the first zero byte, Windows-1251.
struct LevelFileNames {
    std::string defaultDat;
    std::string gta3Dat;
};

// What loading the map of a game folder takes and meets.
struct MapDataReport {
    // Whether either level file is there. Without both nothing is read and
    // nothing else below says anything.
    bool holdsDataFiles = false;
    PoolCounts placed;
    // Every data file read, as opened, once each, in the order the game first reads them.
    std::vector<std::string> filesRead;
    // In the order the game meets them; past the ones kept (KeptList::kKept), counted only.
    std::vector<LoadEvent> crashes;
    std::uint64_t crashesOmitted = 0;
    std::uint64_t crashCount() const { return crashes.size() + crashesOmitted; }
    std::vector<LoadEvent> hazards;
    std::uint64_t hazardsOmitted = 0;
    std::vector<DataProblem> problems;
    std::uint64_t problemsOmitted = 0;
    // The files this program did not read, once each: with any, the counts
    // above are only what the files read give.
    std::vector<UncheckedFile> unchecked;
    std::uint64_t uncheckedOmitted = 0;
    std::uint64_t uncheckedCount() const { return unchecked.size() + uncheckedOmitted; }
    bool allRead() const { return uncheckedCount() == 0; }
};

// Reads the game's data files in `gameFolder` (UTF-8) as the game reads them
// when it loads the map, and counts what each of the pools it fills then
// receives. A damaged or missing file is a crash, a hazard or a problem of
// the report, and one this program does not read is unchecked, never an
// exception; the count goes on as if the game had survived it. Each file is
// read front to back, in pieces, where the game reads it, and a file named
// again is read again, as in the game, unless what it did the first time
// changed nothing that it depends on: then that is done again without
// reading it, so that no repetition costs more than its line.
MapDataReport readMapData(FileSystem& fileSystem, const std::string& gameFolder, const LevelFileNames& names);

} // namespace quelltide
