#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "core/map/data_problems.h"
#include "core/map/game_facts.h"
#include "core/map/image_directory.h"
#include "core/map/kept_list.h"
#include "core/map/load_events.h"
#include "core/map/model_table.h"
#include "core/map/texture_store.h"
#include "core/map/world_sectors.h"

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
    void add(Pool pool, std::uint64_t count = 1);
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

// Where a line is: the file as opened, and the line's physical number.
struct LinePlace {
    const std::string& file;
    std::uint64_t line;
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
class MapLoad {
public:
    // The game as it stands before the map: its own texture dictionaries made.
    explicit MapLoad(const ImageTableSizes& sizes);
    ~MapLoad();
    MapLoad(const MapLoad&) = delete;
    MapLoad& operator=(const MapLoad&) = delete;

    // An entry of anim\cuts.dir, read from `directory` (as opened).
    void cutsceneEntry(const std::string& directory, std::uint64_t entry);
    // What the game's model table does once the cutscenes are read
    // (CModelInfo::Initialise): its own models, 190 to 197, name their texture
    // dictionary, one after the other.
    void ownModelsNameTheirTextures();

    // A definition of an IDE section: the store entry first, then the id,
    // then the texture dictionary it names (none where the line gives none).
    void define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<std::string_view> textures,
                std::optional<float> drawDistance, const LinePlace& place);
    // A 2dfx line for model `id`; none when the line gives none, and the game
    // adds the effect to whatever its memory held.
    void effect(std::optional<std::int32_t> id, const LinePlace& place);
    // A path group's header for id `id`: the index in the path finder's
    // table it writes to (the id as a 16-bit value), or none when that lies
    // outside the table.
    std::optional<std::int32_t> pathGroup(std::int32_t id, const LinePlace& place);
    void firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type);
    // The end of an IDE file.
    void endOfIdeFile() {
        if (models_.setupBigBuildings()) changed();
    }

    // A read of object.dat begins: its entries count from 0 again.
    void startObjectDat() { objectInfos_ = 0; }
    // A line of object.dat naming a model.
    void objectInfo(std::string_view name, const LinePlace& place);

    // An entry of one of the tables the count does not weigh.
    void tableEntry(GameTable table, const LinePlace& place);

    // A collision file's entry for the model of that name.
    void collision(std::string_view name, const game::Box& box);

    // An instance line of an IPL file.
    void place(std::int32_t id, const Placement& placement, const LinePlace& place);

    // An image the game adds to its list, by its path as the game keeps it
    // (Windows-1251, the blanks at its end too): models\gta3.img and
    // models\txd.img (`place` in no file), or a CDIMAGE line's. Its index.
    std::size_t addImage(std::string_view path, bool textureImage, const LinePlace& place);
    // An entry of image `image`'s directory, read from `directory` (as opened).
    void directoryEntry(std::size_t image, const std::string& directory, const DirectoryEntry& entry);
    // Every directory is read: the models and dictionaries that no image holds.
    void endOfDirectories();

    void crash(LoadEvent event);
    void hazard(LoadEvent event);
    void problem(DataProblem problem);

    // How often the load's state has changed in a way that a later read can
    // see: models, their collisions and object ids, path groups, texture
    // slots, images, streaming entries, the extra objects and cutscene
    // directories. Reads that change nothing of it do the same whenever it
    // is the same.
    std::uint64_t changes() const { return changes_; }
    // Keeps what the calls from here on do, for stopRecording; one file at a time.
    void startRecording();
    // What the calls since startRecording did; none where they changed the state.
    std::optional<FileEffect> stopRecording();
    // Does again what a read did, in a state of the same changes().
    void replay(const FileEffect& effect);

    // What each table holds so far. The cutscene directory, the extra objects
    // and the texture store count past their sizes as if they had room: the
    // entries of anim\cuts.dir, the model files no model takes, and the
    // distinct names of texture dictionaries.
    PoolCounts placed() const;
    KeptList<LoadEvent>& crashes() { return crashes_; }
    KeptList<LoadEvent>& hazards() { return hazards_; }
    // Of the crashes, kept or not, how many a limit mends: a full texture store's.
    std::uint64_t crashesALimitMends() const { return crashesALimitMends_; }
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

    // Where a model or dictionary was first named, kept for a problem told later.
    struct NamedAt {
        std::size_t file; // in namingFiles_
        std::uint64_t line;
    };
    NamedAt namedAt(const LinePlace& place);
    // The file of what an image's directory gives a model or a texture slot,
    // as the streaming table keeps it.
    struct StreamedFile {
        std::optional<std::size_t> heldFrom; // the image whose entry, of a size other than 0, it holds
        bool repeatTold = false;             // an entry after it was told
    };
    struct TextureSlot {
        std::string name;
        std::int32_t number = 0;
        bool own = false;
        std::optional<NamedAt> firstNamed; // by a definition
        StreamedFile file;
        std::uint64_t textureImageEntry = 0; // of models\txd.dir, from 1; 0 for none
        bool inOtherImage = false;
    };
    struct Image {
        std::string path; // as written, UTF-8
        bool textures;
        std::string directory; // as opened, once its entries are read
    };

    // A texture dictionary named by the game, a definition or a directory
    // entry: its slot, or none (and a crash) when the store is full.
    TextureSlot* nameTextures(std::string_view name, const LinePlace& place, std::uint64_t entry);
    // An entry taken into the streaming table for a model or a slot, unless
    // it has one; false (and the entry told) when it has.
    bool stream(StreamedFile& file, std::size_t image, const DirectoryEntry& entry, const std::string& directory);

    ModelTable models_;
    PathGroups paths_;
    ImageTableSizes sizes_;
    TextureStore textures_;
    std::vector<TextureSlot> textureSlots_; // by index
    // Names that found the store full, lowered: what a store with room would hold more.
    std::unordered_set<std::string> texturesPastStore_;
    std::vector<Image> images_;
    std::vector<StreamedFile> modelFiles_; // by id
    std::vector<std::int32_t> placedIds_;  // in the order first placed
    std::unordered_map<std::int32_t, NamedAt> firstPlaced_;
    std::vector<std::string> namingFiles_;
    std::uint64_t cutsceneEntries_ = 0;
    std::uint64_t extraObjects_ = 0;
    std::array<std::uint64_t, game::kStores.size()> storeEntries_{};
    std::array<std::int64_t, kGameTables.size()> tableEntries_{};
    std::int32_t objectInfos_ = 0;
    std::uint64_t treadables_ = 0; // the path finder's map objects
    PoolCounts placed_;
    KeptList<LoadEvent> crashes_;
    KeptList<LoadEvent> hazards_;
    std::uint64_t crashesALimitMends_ = 0;
    DataProblems problems_;
    std::uint64_t changes_ = 0;
    std::unique_ptr<Recording> recording_;
};

} // namespace quelltide
