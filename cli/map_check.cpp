#include "cli/map_check.h"

#include <algorithm>

namespace quelltide::cli {

MapCheck checkMap(FileSystem& fileSystem, const std::string& executablePath, const LevelFileNames& names,
                  const std::map<int, std::int32_t>& limits) {
    const std::string folder = fileSystem.childPath(fileSystem.folderOfFile(executablePath), "");
    MapCheck check{names, folder, readMapData(fileSystem, folder, names), {}};
    if (!check.report.holdsDataFiles) return check;
    for (const MapPool& pool : kMapPools) {
        if (const auto limit = limits.find(pool.field); limit != limits.end())
            check.pools.push_back(
                {pool.pool, &fieldByNumber(pool.field), check.report.placed[pool.pool], limit->second});
    }
    return check;
}

const MapPool* mapPoolOf(const Field& field) {
    const auto pool = std::find_if(kMapPools.begin(), kMapPools.end(),
                                   [&](const MapPool& candidate) { return candidate.field == field.number; });
    return pool == kMapPools.end() ? nullptr : &*pool;
}

} // namespace quelltide::cli
