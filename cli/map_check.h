#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/executable/field_table.h"
#include "core/map/map_data_reader.h"
#include "core/platform/file_system.h"

namespace quelltide::cli {

// A pool that the map fills at load, against its limit in the executable.
struct PoolFit {
    Pool pool;
    const Field* field; // the limit field that sizes it
    std::uint64_t placed;
    std::int32_t limit;

    // A pool smaller than what the data places crashes the game while it loads.
    bool fits() const { return limit >= 0 && placed <= static_cast<std::uint64_t>(limit); }
};

// What the data files of the game's folder place into the pools the map
// fills, whether the limits hold it, and what crashes the game whatever they are.
struct MapCheck {
    LevelFileNames names; // the level files read first
    std::string folder;   // the game's, with its closing separator: the start of each data file's path
    MapDataReport report;
    std::vector<PoolFit> pools; // in the order of kMapPools; none when the folder holds no data files
};

// Reads the data files of the folder that holds the executable at
// `executablePath`, starting from the level files that `names` give, and
// sets what they place against the limits given, by field number.
MapCheck checkMap(FileSystem& fileSystem, const std::string& executablePath, const LevelFileNames& names,
                  const std::map<int, std::int32_t>& limits);

// The pool that a limit field sizes, or none for another field.
const MapPool* mapPoolOf(const Field& field);

} // namespace quelltide::cli
