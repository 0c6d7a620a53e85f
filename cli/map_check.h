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
// `executablePath` with what the load takes from the executable, and sets
// what they place against the limits given, by field number.
MapCheck checkMap(FileSystem& fileSystem, const std::string& executablePath, const ExecutableInputs& inputs,
                  const std::map<int, std::int32_t>& limits);

// The pool that a limit field sizes, or none for another field.
const MapPool* mapPoolOf(const Field& field);
// The limit field that sizes a pool.
int fieldOf(Pool pool);

// The sizes of the tables the images fill, from the values of their fields,
// which `valueOf` gives by field number.
template <class ValueOf> ImageTableSizes imageTableSizes(ValueOf valueOf) {
    return {valueOf(fieldOf(Pool::CutsceneDirectory)), valueOf(fieldOf(Pool::ExtraObjects)),
            valueOf(fieldOf(Pool::TextureStore))};
}

} // namespace quelltide::cli
