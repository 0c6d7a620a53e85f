#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "core/map/data_problems.h"
#include "core/map/map_formats.h"

// How the tests spell out what reading the data files gives.
namespace quelltide::testing {

PoolCounts poolCounts(std::uint64_t buildings, std::uint64_t treadables, std::uint64_t dummys);

std::string_view kindName(DataProblemKind kind);

// A problem in one line for comparing: "data/gta3.dat:7 MissingFile 'DATA\MAPS\X.IPL'", or
// "field 24 MissingFile 'DATA\DEFAULT.DAT'" for a level file that a name slot names. `folderPrefix`
// comes off the front of the file's path, and "\" between names reads as "/".
std::string describe(const DataProblem& problem, std::string_view folderPrefix = {});

} // namespace quelltide::testing

namespace quelltide {
inline void PrintTo(const PoolCounts& counts, std::ostream* out) {
    *out << "buildings " << counts[Pool::Buildings] << ", treadables " << counts[Pool::Treadables] << ", dummys "
         << counts[Pool::Dummys];
}
} // namespace quelltide
