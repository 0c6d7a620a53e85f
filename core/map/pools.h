#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace quelltide {

// The tables the game fills from its data while it starts, each sized by a
// limit field of the executable, in the order of those fields: the five pools
// the map places into, and the cutscene directory, the extra objects
// directory and the texture dictionary store that anim\cuts.dir, the
// images' directories and the IDE files fill.
enum class Pool {
    CutsceneDirectory,
    ExtraObjects,
    PtrNode,
    EntryInfoNode,
    Buildings,
    Treadables,
    Dummys,
    TextureStore
};

struct MapPool {
    Pool pool;
    int field; // the limit field that sizes it
    // A pool or store too small hands out nothing, which the game reads
    // through and crashes; a directory too small is written past.
    bool crashesWhenTooSmall;
};
inline constexpr std::array<MapPool, 8> kMapPools = {{{Pool::CutsceneDirectory, 1, false},
                                                      {Pool::ExtraObjects, 2, false},
                                                      {Pool::PtrNode, 3, true},
                                                      {Pool::EntryInfoNode, 4, true},
                                                      {Pool::Buildings, 7, true},
                                                      {Pool::Treadables, 8, true},
                                                      {Pool::Dummys, 10, true},
                                                      {Pool::TextureStore, 14, true}}};

class PoolCounts {
public:
    std::uint64_t operator[](Pool pool) const { return counts_[index(pool)]; }
    // Counts past 64 bits stay at the largest: no pool is that large.
    void add(Pool pool, std::uint64_t count = 1) {
        std::uint64_t& counted = counts_[index(pool)];
        counted = count > std::numeric_limits<std::uint64_t>::max() - counted
                      ? std::numeric_limits<std::uint64_t>::max()
                      : counted + count;
    }
    bool operator==(const PoolCounts& other) const { return counts_ == other.counts_; }
    bool operator!=(const PoolCounts& other) const { return !(*this == other); }

private:
    static std::size_t index(Pool pool) { return static_cast<std::size_t>(pool); }
    std::array<std::uint64_t, kMapPools.size()> counts_{};
};

// The sizes that the executable gives the tables the game fills from its
// images and anim\cuts.dir while it starts: fields 1, 2 and 14.
struct ImageTableSizes {
    std::int32_t cutsceneDirectory;
    std::int32_t extraObjects;
    std::int32_t textureStore;
};

// Tables of the game's that the count does not weigh, but whose overflow is told.
enum class GameTable { Zones, MapZones, CullZones };

struct GameTableSize {
    GameTable table;
    std::string_view name;
    std::int64_t size;
};
inline constexpr std::array<GameTableSize, 3> kGameTables = {{
    {GameTable::Zones, "zones", 50},
    {GameTable::MapZones, "map zones", 25},
    {GameTable::CullZones, "cull zones", 512},
}};

} // namespace quelltide
