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
#include <vector>

#include "core/map/data_problems.h"
#include "core/map/file_effect.h"
#include "core/map/game_facts.h"
#include "core/map/image_directory.h"
#include "core/map/kept_list.h"
#include "core/map/load_events.h"
#include "core/map/map_entry_sink.h"
#include "core/map/model_table.h"
#include "core/map/pools.h"
#include "core/map/texture_store.h"
#include "core/map/world_sectors.h"

namespace quelltide {

// The game's state while it loads its map, and what each entry of its files
// does to it: which pool an instance takes and how many sector nodes, and the
// crashes, hazards and problems met on the way. The readers of the formats
// hand it values; it does no reading itself.
class MapLoad final : public MapEntrySink {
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

    // What the readers of the formats hand on (MapEntrySink).
    void define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<std::string_view> textures,
                std::optional<float> drawDistance, const LinePlace& place) override;
    void effect(std::optional<std::int32_t> id, const LinePlace& place) override;
    std::optional<std::int32_t> pathGroup(std::int32_t id, const LinePlace& place) override;
    void firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) override;
    void startObjectDat() override { objectInfos_ = 0; }
    void objectInfo(std::string_view name, const LinePlace& place) override;
    void tableEntry(GameTable table, const LinePlace& place) override;
    void collision(std::string_view name, const game::Box& box) override;
    void place(std::int32_t id, const Placement& placement, const LinePlace& place) override;
    void problem(DataProblem problem) override;

    // The end of an IDE file.
    void endOfIdeFile() {
        if (models_.setupBigBuildings()) changed();
    }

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
