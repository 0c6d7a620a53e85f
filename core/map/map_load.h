#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/map/data_problems.h"
#include "core/map/game_facts.h"
#include "core/map/kept_list.h"
#include "core/map/load_events.h"
#include "core/map/model_table.h"
#include "core/map/world_sectors.h"

namespace quelltide {

// The pools the map fills while the game loads, in the order of the fields
// that size them.
enum class Pool { PtrNode, EntryInfoNode, Buildings, Treadables, Dummys };

struct MapPool {
    Pool pool;
    int field; // the limit field that sizes it
};
inline constexpr std::array<MapPool, 5> kMapPools = {
    {{Pool::PtrNode, 3}, {Pool::EntryInfoNode, 4}, {Pool::Buildings, 7}, {Pool::Treadables, 8}, {Pool::Dummys, 10}}};

class PoolCounts {
public:
    std::uint64_t operator[](Pool pool) const { return counts_[index(pool)]; }
    // Counts past 64 bits stay at the largest: no pool is that large.
    void add(Pool pool, std::uint64_t count = 1);
    bool operator==(const PoolCounts& other) const { return counts_ == other.counts_; }
    bool operator!=(const PoolCounts& other) const { return !(*this == other); }

private:
    static std::size_t index(Pool pool) { return static_cast<std::size_t>(pool); }
    std::array<std::uint64_t, kMapPools.size()> counts_{};
};

// Tables of the game's that the count does not weigh, but whose overflow is told.
enum class GameTable { Zones, MapZones, CullZones, Images };

struct GameTableSize {
    GameTable table;
    std::string_view name;
    std::int64_t size;
};
inline constexpr std::array<GameTableSize, 4> kGameTables = {{
    {GameTable::Zones, "zones", 50},
    {GameTable::MapZones, "map zones", 25},
    {GameTable::CullZones, "cull zones", 512},
    {GameTable::Images, "CD images", 8},
}};

// Where a line is: the file as opened, and the line's physical number.
struct LinePlace {
    const std::string& file;
    std::uint64_t line;
};

// What the readers of the formats hand on, entry by entry: the values the
// game takes from each, and the problems met. MapLoad takes them in the
// program; a fuzz target or a test may take them itself, to see what a
// reader made of its bytes.
class MapEntrySink {
public:
    virtual ~MapEntrySink() = default;

    // A definition of an IDE section: the store entry first, then the id.
    virtual void define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<float> drawDistance,
                        const LinePlace& place) = 0;
    // A 2dfx line for model `id`; none when the line gives none, and the game
    // adds the effect to whatever its memory held.
    virtual void effect(std::optional<std::int32_t> id, const LinePlace& place) = 0;
    // A path group's header for id `id`: the index in the path finder's
    // table it writes to (the id as a 16-bit value), or none when that lies
    // outside the table.
    virtual std::optional<std::int32_t> pathGroup(std::int32_t id, const LinePlace& place) = 0;
    virtual void firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) = 0;

    // A read of object.dat begins: its entries count from 0 again.
    virtual void startObjectDat() = 0;
    // A line of object.dat naming a model.
    virtual void objectInfo(std::string_view name, const LinePlace& place) = 0;

    // An entry of one of the tables the count does not weigh.
    virtual void tableEntry(GameTable table, const LinePlace& place) = 0;

    // A collision file's entry for the model of that name.
    virtual void collision(std::string_view name, const game::Box& box) = 0;

    // An instance line of an IPL file.
    virtual void place(std::int32_t id, const Placement& placement, const LinePlace& place) = 0;

    virtual void problem(DataProblem problem) = 0;
};

// What reading one file did to the load, where it changed nothing that a
// later read can see (an IPL file's placements, say): what it put into the
// pools and the lists, in order, so that the same file read again in the
// same state is done again without reading it. Of each list it keeps as many
// entries as could still be kept when it was read, and counts the rest; a
// treadable or a zone whose number decides what it does is kept as itself.
struct FileEffect {
    struct Crash {
        LoadEvent event;
    };
    struct Hazard {
        LoadEvent event;
    };
    struct Problem {
        DataProblem problem;
    };
    struct Treadable {
        std::string file;
        std::uint64_t line;
    };
    struct TableEntry {
        GameTable table;
        std::string file;
        std::uint64_t line;
    };
    using Step = std::variant<Crash, Hazard, Problem, Treadable, TableEntry>;

    std::uint64_t state = 0; // MapLoad::changes() before and after the read
    PoolCounts placed;
    std::vector<Step> steps;
    // Past the steps, counted only.
    std::uint64_t crashesBeyond = 0;
    std::uint64_t hazardsBeyond = 0; // besides the treadables'
    std::uint64_t problemsBeyond = 0;
    std::uint64_t treadablesBeyond = 0;
    std::array<std::int64_t, kGameTables.size()> tableEntriesBeyond{};
};

// The game's state while it loads its map, and what each entry of its files
// does to it: which pool an instance takes and how many sector nodes, and the
// crashes, hazards and problems met on the way. The readers of the formats
// hand it values; it does no reading itself.
class MapLoad final : public MapEntrySink {
public:
    MapLoad();
    ~MapLoad();
    MapLoad(const MapLoad&) = delete;
    MapLoad& operator=(const MapLoad&) = delete;

    void define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<float> drawDistance,
                const LinePlace& place) override;
    void effect(std::optional<std::int32_t> id, const LinePlace& place) override;
    std::optional<std::int32_t> pathGroup(std::int32_t id, const LinePlace& place) override;
    void firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) override;
    // The end of an IDE file.
    void endOfIdeFile() {
        if (models_.setupBigBuildings()) changed();
    }

    void startObjectDat() override { objectInfos_ = 0; }
    void objectInfo(std::string_view name, const LinePlace& place) override;

    void tableEntry(GameTable table, const LinePlace& place) override;

    void collision(std::string_view name, const game::Box& box) override;

    void place(std::int32_t id, const Placement& placement, const LinePlace& place) override;

    void crash(LoadEvent event);
    void hazard(LoadEvent event);
    void problem(DataProblem problem) override;

    // How often the load's state has changed in a way that a later read can
    // see: models, their collisions and object ids, path groups. Reads that
    // change nothing of it do the same whenever it is the same.
    std::uint64_t changes() const { return changes_; }
    // Keeps what the calls from here on do, for stopRecording; one file at a time.
    void startRecording();
    // What the calls since startRecording did; none where they changed the state.
    std::optional<FileEffect> stopRecording();
    // Does again what a read did, in a state of the same changes().
    void replay(const FileEffect& effect);

    const PoolCounts& placed() const { return placed_; }
    KeptList<LoadEvent>& crashes() { return crashes_; }
    KeptList<LoadEvent>& hazards() { return hazards_; }
    DataProblems& problems() { return problems_; }

private:
    struct Recording;

    void changed() { ++changes_; }
    // Keeps `step` in the effect being recorded while its list had room when
    // the read began (`kept` of `room`), and counts it `beyond` after.
    void record(std::size_t& kept, std::size_t room, std::uint64_t& beyond, FileEffect::Step step);
    // Counts a treadable for the path finder, which holds only so many.
    void addTreadable(const LinePlace& place);

    // Takes an entry of a store; false (and a hazard) past its size.
    void takeStoreEntry(game::Store store, const LinePlace& place);
    // True for an id inside the model table; else a hazard.
    bool insideModelTable(std::int32_t id, const LinePlace& place);

    ModelTable models_;
    PathGroups paths_;
    std::array<std::uint64_t, game::kStores.size()> storeEntries_{};
    std::array<std::int64_t, kGameTables.size()> tableEntries_{};
    std::int32_t objectInfos_ = 0;
    std::uint64_t treadables_ = 0; // the path finder's map objects
    PoolCounts placed_;
    KeptList<LoadEvent> crashes_;
    KeptList<LoadEvent> hazards_;
    DataProblems problems_;
    std::uint64_t changes_ = 0;
    std::unique_ptr<Recording> recording_;
};

} // namespace quelltide
