#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cli/findings.h"
#include "core/executable/field_table.h"
#include "core/map/map_data_reader.h"
#include "core/platform/file_system.h"

namespace quelltide::cli {

// Reads the data files of the folder that holds the executable at
// `executablePath`, starting from the level files that `names` give, and
// sets what they place against the limits given, by field number.
MapCheck checkMap(FileSystem& fileSystem, const std::string& executablePath, const LevelFileNames& names,
                  const std::map<int, std::int32_t>& limits);

// The pool that a limit field sizes, or none for another field.
const MapPool* mapPoolOf(const Field& field);

} // namespace quelltide::cli
