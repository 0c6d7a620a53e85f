#include "core/map/map_load.h"

#include <limits>

namespace quelltide {

namespace {

LoadEvent eventAt(LoadCause cause, const LinePlace& place) {
    return LoadEvent(cause, place.file, place.line);
}

std::size_t storeIndex(game::Store store) {
    return static_cast<std::size_t>(store);
}

} // namespace

void PoolCounts::add(Pool pool, std::uint64_t count) {
    std::uint64_t& counted = counts_[index(pool)];
    counted = count > std::numeric_limits<std::uint64_t>::max() - counted ? std::numeric_limits<std::uint64_t>::max()
                                                                          : counted + count;
}

MapLoad::MapLoad(const ImageTableSizes& sizes)
    : sizes_(sizes), textures_(sizes.textureStore), modelFiles_(static_cast<std::size_t>(game::kModelIds)) {
    // Made by the game's start-up, outside any file: no file, no line.
    const std::string noFile;
    for (const std::string_view name : game::kOwnTextureDictionaries)
        if (TextureSlot* slot = nameTextures(name, {noFile, 0}, 0)) slot->own = true;
}

PoolCounts MapLoad::placed() const {
    PoolCounts placed = placed_;
    placed.add(Pool::CutsceneDirectory, cutsceneEntries_);
    placed.add(Pool::ExtraObjects, extraObjects_);
    placed.add(Pool::TextureStore, textures_.inUse() + texturesPastStore_.size());
    return placed;
}

void MapLoad::takeStoreEntry(game::Store store, const LinePlace& place) {
    std::uint64_t& entries = storeEntries_[storeIndex(store)];
    // The game's own models 190 to 197 hold the first entries of the simple store.
    if (store == game::Store::Simple && entries == 0) entries = game::kOwnModelBoxes.size();
    ++entries;
    if (entries <= game::storeSize(store).size) return;
    LoadEvent event = eventAt(LoadCause::ModelStore, place);
    event.store = store;
    event.number = static_cast<std::int64_t>(entries);
    hazard(std::move(event));
}

bool MapLoad::insideModelTable(std::int32_t id, const LinePlace& place) {
    if (id >= 0 && id < game::kModelIds) return true;
    LoadEvent event = eventAt(LoadCause::ModelId, place);
    event.number = id;
    hazard(std::move(event));
    return false;
}

void MapLoad::define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<std::string_view> textures,
                     std::optional<float> drawDistance, const LinePlace& place) {
    static constexpr game::Store kStoreOf[] = {game::Store::Simple, game::Store::Time, game::Store::Clump,
                                               game::Store::Vehicle, game::Store::Ped};
    takeStoreEntry(kStoreOf[static_cast<std::size_t>(kind)], place);
    if (insideModelTable(id, place)) {
        Model& model = models_.define(id, kind, name);
        model.drawDistance = drawDistance;
        if (kind == ModelKind::Clump) model.collision = Collision::SharedClump;
        if (kind == ModelKind::Ped) model.collision = Collision::SharedPed;
    }
    // The store's entry was handed out whatever the id: it names its dictionary.
    if (textures) {
        if (TextureSlot* slot = nameTextures(*textures, place, 0); slot && !slot->firstNamed)
            slot->firstNamed = namedAt(place);
    }
    if (kind != ModelKind::Ped) return;
    // Every peds line gives model 199 the ped collision too, whether or not it exists.
    if (Model* given = models_.find(game::kModelGivenPedBox))
        given->collision = Collision::SharedPed;
    else
        problems_.add(DataProblem(DataProblemKind::PedsWithoutModel199, place.file, place.line, {}));
}

void MapLoad::effect(std::optional<std::int32_t> id, const LinePlace& place) {
    // The store's entry is taken before the effect is added to the model through the table.
    takeStoreEntry(game::Store::Effect, place);
    if (!id || !insideModelTable(*id, place) || models_.find(*id)) return;
    LoadEvent event = eventAt(LoadCause::EffectModel, place);
    event.number = *id;
    crash(std::move(event));
}

std::optional<std::int32_t> MapLoad::pathGroup(std::int32_t id, const LinePlace& place) {
    // The game hands the id on as a 16-bit value.
    const std::int32_t index = static_cast<std::int16_t>(static_cast<std::uint16_t>(id & 0xFFFF));
    if (index >= 0 && index < game::kPathGroups) return index;
    LoadEvent event = eventAt(LoadCause::ModelId, place);
    event.number = id;
    event.pathGroup = true;
    hazard(std::move(event));
    return std::nullopt;
}

void MapLoad::firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) {
    paths_.setFirstNodeType(kind, index, type);
}

void MapLoad::objectInfo(std::string_view name, const LinePlace& place) {
    // The line's entry is written before its name is looked for.
    if (objectInfos_ >= game::kObjectInfos) {
        LoadEvent event = eventAt(LoadCause::ObjectInfo, place);
        event.number = objectInfos_;
        hazard(std::move(event));
    }
    const auto id = models_.lowestIdNamed(name);
    if (!id) return;
    models_.find(*id)->objectId = objectInfos_++;
}

void MapLoad::tableEntry(GameTable table, const LinePlace& place) {
    const GameTableSize& known = kGameTables[static_cast<std::size_t>(table)];
    // Told once, at the first entry past the table.
    if (++tableEntries_[static_cast<std::size_t>(table)] != known.size + 1) return;
    DataProblem past(DataProblemKind::TooManyEntries, place.file, place.line, std::string(known.name));
    past.number = known.size;
    problems_.add(std::move(past));
}

void MapLoad::collision(std::string_view name, const game::Box& box) {
    if (const auto id = models_.lowestIdNamed(name)) models_.writeCollision(*models_.find(*id), box);
}

void MapLoad::place(std::int32_t id, const Placement& placement, const LinePlace& place) {
    if (!insideModelTable(id, place)) return;
    const Model* model = models_.find(id);
    if (!model) {
        DataProblem unknown(DataProblemKind::UnknownModelId, place.file, place.line, std::to_string(id));
        problems_.add(std::move(unknown));
        return;
    }
    if (!model->placeable()) {
        problems_.add(DataProblem(DataProblemKind::NotPlaceable, place.file, place.line, model->name));
        return;
    }
    const bool dummy = model->objectId.has_value();
    const bool treadable = !dummy && paths_.isPathObject(id);
    placed_.add(dummy ? Pool::Dummys : treadable ? Pool::Treadables : Pool::Buildings);
    if (firstPlaced_.emplace(id, namedAt(place)).second) placedIds_.push_back(id);
    if (treadable) {
        ++treadables_;
        if (treadables_ > game::kPathFinderObjects) {
            LoadEvent event = eventAt(LoadCause::PathObjects, place);
            event.number = static_cast<std::int64_t>(treadables_);
            hazard(std::move(event));
        }
    }
    // A big building stands in its level's one list, whatever its box; a
    // dummy is never one.
    if (!dummy && model->big) {
        placed_.add(Pool::PtrNode);
        return;
    }
    const game::Box* box = models_.collisionBox(*model);
    if (!box) {
        LoadEvent event = eventAt(LoadCause::NoCollision, place);
        event.number = id;
        event.subject = model->name;
        crash(std::move(event));
        return;
    }
    const SectorSpan span = sectorSpan(*box, placement);
    const std::uint64_t sectors = sectorCount(span);
    placed_.add(Pool::PtrNode, sectors);
    if (dummy) placed_.add(Pool::EntryInfoNode, sectors);
    if (reachesOutsideWorld(span)) {
        LoadEvent event = eventAt(LoadCause::OutsideWorld, place);
        event.sectors = span;
        hazard(std::move(event));
    }
}

} // namespace quelltide
