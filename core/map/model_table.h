#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/map/game_facts.h"

namespace quelltide {

// What each IDE section defines.
enum class ModelKind { Simple, Time, Clump, Vehicle, Ped };

// Which collision model a model has: none at all, one of its own, or one the
// game shares among models: every hier model's, and every peds model's and
// model 199's. A collision file's entry for a model that has one writes into
// it, so that for a shared one it changes the box of them all.
enum class Collision { None, Own, SharedClump, SharedPed };

// What the game keeps of a model while it loads the map.
struct Model {
    ModelKind kind = ModelKind::Simple;
    std::string name;
    // The first draw distance; none where the game leaves it unset.
    std::optional<float> drawDistance;
    bool big = false; // set at the end of an IDE file
    Collision collision = Collision::None;
    game::Box ownBox{}; // Own
    std::optional<std::int32_t> objectId;

    // Simple and time models are the ones the map places.
    bool placeable() const { return kind == ModelKind::Simple || kind == ModelKind::Time; }
};

// The game's model table: ids 0 to 5,499, each with the model its latest
// definition made, and the look-up by name that object.dat and the collision
// files use.
class ModelTable {
public:
    // With the models the game makes itself.
    ModelTable();

    // A fresh model for `id`, which must be in the table: an earlier
    // definition of the id is forgotten, with its collision, object id and
    // big flag.
    Model& define(std::int32_t id, ModelKind kind, std::string_view name);
    Model* find(std::int32_t id);
    const Model* find(std::int32_t id) const;
    // The lowest id whose model has this name, A to Z in any letter case.
    std::optional<std::int32_t> lowestIdNamed(std::string_view name) const;
    // What the game does at the end of every IDE file: each simple or time
    // model whose first draw distance is more than 300 becomes a big building.
    // False when no model was defined since the last time, and so nothing changed.
    bool setupBigBuildings();

    // The box of the model's collision; none without one.
    const game::Box* collisionBox(const Model& model) const;
    // A collision file's entry for the model: into its collision model, or a
    // new one of its own. False when that held this very box already.
    bool writeCollision(Model& model, const game::Box& box);

private:
    // By id: few folders define more than a few thousand of the 5,500.
    std::unordered_map<std::int32_t, Model> models_;
    // Ids by name, A to Z lowered: the lowest first, whatever the number of models of a name.
    std::map<std::string, std::set<std::int32_t>> idsByName_;
    std::set<std::int32_t> definedSinceSetup_;
    game::Box clumpBox_ = game::kClumpBox;
    game::Box pedBox_ = game::kPedBox;
};

// Which ids the path finder counts as path objects: those whose car or ped
// path group's first node has a type other than 0. Groups are kept by id,
// whether or not a model has it.
class PathGroups {
public:
    enum class Kind { Ped, Car };
    // The type of node 0 of group `index` (0 to 4,499), as a signed byte.
    // False when it had this type already.
    bool setFirstNodeType(Kind kind, std::int32_t index, std::int8_t type);
    bool isPathObject(std::int32_t id) const;

private:
    // Of each group written, the first node's type in its ped and car group.
    std::unordered_map<std::int32_t, std::array<std::int8_t, 2>> firstNodeTypes_;
};

} // namespace quelltide
