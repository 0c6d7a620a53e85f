#include "cli/map_check.h"

#include <algorithm>

namespace quelltide::cli {

MapCheck checkMap(FileSystem& fileSystem, const std::string& executablePath, const ExecutableInputs& inputs,
                  const std::map<int, std::int32_t>& limits) {
    const std::string folder = fileSystem.childPath(fileSystem.folderOfFile(executablePath), "");
    MapCheck check{inputs.levelFiles, folder, readMapData(fileSystem, folder, inputs), {}};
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

int fieldOf(Pool pool) {
    return std::find_if(kMapPools.begin(), kMapPools.end(),
                        [&](const MapPool& candidate) { return candidate.pool == pool; })
        ->field;
}

} // namespace quelltide::cli
