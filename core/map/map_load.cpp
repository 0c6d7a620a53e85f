#include "core/map/map_load.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace quelltide {

namespace {

LoadEvent eventAt(LoadCause cause, const LinePlace& place) {
    return LoadEvent(cause, place.file, place.line);
}

std::size_t storeIndex(game::Store store) {
    return static_cast<std::size_t>(store);
}

} // namespace

// The effect being kept, and what still fits into each of its lists: as many
// entries as the load's lists could still keep when the read began, for a
// read done again meets lists as full or fuller.
struct MapLoad::Recording {
    std::uint64_t stateAtStart;
    PoolCounts placedAtStart;
    FileEffect effect;
    std::size_t crashRoom, problemRoom, hazardRoom;
    std::size_t crashes = 0, problems = 0;
    // Hazards among the steps, a treadable's when it was one; past the room,
    // the steps end for the hazards' list.
    std::size_t hazards = 0;
    bool hazardsBeyond;
    // The entries of each table that can still be the first past it, in a read done again.
    std::array<std::int64_t, kGameTables.size()> tableRoom;
};

MapLoad::~MapLoad() = default;

void MapLoad::record(std::size_t& kept, std::size_t room, std::uint64_t& beyond, FileEffect::Step step) {
    if (kept < room) {
        recording_->effect.steps.push_back(std::move(step));
        ++kept;
    } else {
        ++beyond;
    }
}

void MapLoad::crash(LoadEvent event) {
    if (recording_)
        record(recording_->crashes, recording_->crashRoom, recording_->effect.crashesBeyond, FileEffect::Crash{event});
    crashes_.add(std::move(event));
}

void MapLoad::hazard(LoadEvent event) {
    if (recording_) {
        if (!recording_->hazardsBeyond) {
            recording_->effect.steps.push_back(FileEffect::Hazard{event});
            recording_->hazardsBeyond = ++recording_->hazards >= recording_->hazardRoom;
        } else {
            ++recording_->effect.hazardsBeyond;
        }
    }
    hazards_.add(std::move(event));
}

void MapLoad::problem(DataProblem problem) {
    if (recording_)
        record(recording_->problems, recording_->problemRoom, recording_->effect.problemsBeyond,
               FileEffect::Problem{problem});
    problems_.add(std::move(problem));
}

void MapLoad::startRecording() {
    recording_ = std::make_unique<Recording>();
    recording_->stateAtStart = changes_;
    recording_->placedAtStart = placed_;
    recording_->crashRoom = crashes_.room();
    recording_->problemRoom = problems_.room();
    recording_->hazardRoom = hazards_.room();
    recording_->hazardsBeyond = recording_->hazardRoom == 0;
    for (std::size_t table = 0; table < kGameTables.size(); ++table)
        recording_->tableRoom[table] = std::max<std::int64_t>(0, kGameTables[table].size + 1 - tableEntries_[table]);
}

std::optional<FileEffect> MapLoad::stopRecording() {
    const std::unique_ptr<Recording> recording = std::move(recording_);
    if (changes_ != recording->stateAtStart) return std::nullopt;
    FileEffect effect = std::move(recording->effect);
    effect.state = changes_;
    for (const MapPool& pool : kMapPools)
        effect.placed.add(pool.pool, placed_[pool.pool] - recording->placedAtStart[pool.pool]);
    return effect;
}

void MapLoad::replay(const FileEffect& effect) {
    for (const FileEffect::Step& step : effect.steps) {
        std::visit(
            [&](const auto& done) {
                using Done = std::decay_t<decltype(done)>;
                if constexpr (std::is_same_v<Done, FileEffect::Crash>)
                    crashes_.add(done.event);
                else if constexpr (std::is_same_v<Done, FileEffect::Hazard>)
                    hazards_.add(done.event);
                else if constexpr (std::is_same_v<Done, FileEffect::Problem>)
                    problems_.add(done.problem);
                else if constexpr (std::is_same_v<Done, FileEffect::Treadable>)
                    addTreadable({done.file, done.line});
                else
                    tableEntry(done.table, {done.file, done.line});
            },
            step);
    }
    // The lists are full by now: past the steps, only numbers.
    crashes_.addOmitted(effect.crashesBeyond);
    problems_.addOmitted(effect.problemsBeyond);
    const std::uint64_t before = treadables_;
    treadables_ += effect.treadablesBeyond;
    const std::uint64_t pastThePathFinder =
        treadables_ - std::min(treadables_, std::max(before, game::kPathFinderObjects));
    hazards_.addOmitted(effect.hazardsBeyond + pastThePathFinder);
    for (std::size_t table = 0; table < kGameTables.size(); ++table)
        tableEntries_[table] += effect.tableEntriesBeyond[table];
    for (const MapPool& pool : kMapPools)
        placed_.add(pool.pool, effect.placed[pool.pool]);
}

void MapLoad::addTreadable(const LinePlace& place) {
    const bool pastThePathFinder = ++treadables_ > game::kPathFinderObjects;
    if (recording_) {
        // Whether it is one past the path finder's depends on the treadables before it: it is kept as itself.
        if (!recording_->hazardsBeyond) {
            recording_->effect.steps.push_back(FileEffect::Treadable{place.file, place.line});
            if (pastThePathFinder) recording_->hazardsBeyond = ++recording_->hazards >= recording_->hazardRoom;
        } else {
            ++recording_->effect.treadablesBeyond;
        }
    }
    if (!pastThePathFinder) return;
    LoadEvent event = eventAt(LoadCause::PathObjects, place);
    event.number = static_cast<std::int64_t>(treadables_);
    hazards_.add(std::move(event));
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
    changed();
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
        problem(DataProblem(DataProblemKind::PedsWithoutModel199, place.file, place.line, {}));
}

void MapLoad::effect(std::optional<std::int32_t> id, const LinePlace& place) {
    // The store's entry is taken before the effect is added to the model through the table.
    changed();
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
    if (paths_.setFirstNodeType(kind, index, type)) changed();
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
    std::optional<std::int32_t>& objectId = models_.find(*id)->objectId;
    if (objectId != objectInfos_) changed();
    objectId = objectInfos_++;
}

void MapLoad::tableEntry(GameTable table, const LinePlace& place) {
    const auto index = static_cast<std::size_t>(table);
    if (recording_) {
        if (recording_->tableRoom[index] > 0) {
            --recording_->tableRoom[index];
            recording_->effect.steps.push_back(FileEffect::TableEntry{table, place.file, place.line});
        } else {
            ++recording_->effect.tableEntriesBeyond[index];
        }
    }
    const GameTableSize& known = kGameTables[index];
    // Told once, at the first entry past the table; a read done again tells it by its entry's step.
    if (++tableEntries_[index] != known.size + 1) return;
    DataProblem past(DataProblemKind::TooManyEntries, place.file, place.line, std::string(known.name));
    past.number = known.size;
    problems_.add(std::move(past));
}

void MapLoad::collision(std::string_view name, const game::Box& box) {
    const auto id = models_.lowestIdNamed(name);
    if (id && models_.writeCollision(*models_.find(*id), box)) changed();
}

void MapLoad::place(std::int32_t id, const Placement& placement, const LinePlace& place) {
    if (!insideModelTable(id, place)) return;
    const Model* model = models_.find(id);
    if (!model) {
        DataProblem unknown(DataProblemKind::UnknownModelId, place.file, place.line, std::to_string(id));
        problem(std::move(unknown));
        return;
    }
    if (!model->placeable()) {
        problem(DataProblem(DataProblemKind::NotPlaceable, place.file, place.line, model->name));
        return;
    }
    const bool dummy = model->objectId.has_value();
    const bool treadable = !dummy && paths_.isPathObject(id);
    placed_.add(dummy ? Pool::Dummys : treadable ? Pool::Treadables : Pool::Buildings);
    // Only for a problem told at the end: a read done again places nothing first.
    if (firstPlaced_.emplace(id, namedAt(place)).second) placedIds_.push_back(id);
    if (treadable) addTreadable(place);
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
