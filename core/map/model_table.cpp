#include "core/map/model_table.h"

#include <stdexcept>
#include <string>

#include "core/text/ascii_case.h"

namespace quelltide {

ModelTable::ModelTable() {
    for (std::size_t i = 0; i < game::kOwnModelBoxes.size(); ++i) {
        Model& model = define(game::kFirstOwnModel + static_cast<std::int32_t>(i), ModelKind::Simple, "");
        model.drawDistance = game::kOwnModelDistance;
        writeCollision(model, game::kOwnModelBoxes[i]);
    }
    setupBigBuildings();
}

Model& ModelTable::define(std::int32_t id, ModelKind kind, std::string_view name) {
    if (id < 0 || id >= game::kModelIds) throw std::out_of_range("no model id " + std::to_string(id));
    const auto [entry, added] = models_.try_emplace(id);
    Model& model = entry->second;
    if (!added) {
        const auto named = idsByName_.find(lowerAsciiCopy(model.name));
        named->second.erase(id);
        if (named->second.empty()) idsByName_.erase(named);
    }
    model = Model();
    model.kind = kind;
    model.name = std::string(name);
    idsByName_[lowerAsciiCopy(name)].insert(id);
    definedSinceSetup_.insert(id);
    return model;
}

Model* ModelTable::find(std::int32_t id) {
    const auto model = models_.find(id);
    return model == models_.end() ? nullptr : &model->second;
}

const Model* ModelTable::find(std::int32_t id) const {
    const auto model = models_.find(id);
    return model == models_.end() ? nullptr : &model->second;
}

std::optional<std::int32_t> ModelTable::lowestIdNamed(std::string_view name) const {
    const auto named = idsByName_.find(lowerAsciiCopy(name));
    if (named == idsByName_.end()) return std::nullopt;
    return *named->second.begin();
}

bool ModelTable::setupBigBuildings() {
    // A model's draw distance never changes once defined: only the models
    // defined since the last time can become big.
    if (definedSinceSetup_.empty()) return false;
    for (const std::int32_t id : definedSinceSetup_) {
        Model& model = models_.at(id);
        model.big = model.placeable() && model.drawDistance && *model.drawDistance > game::kBigBuildingDistance;
    }
    definedSinceSetup_.clear();
    return true;
}

const game::Box* ModelTable::collisionBox(const Model& model) const {
    switch (model.collision) {
    case Collision::None: return nullptr;
    case Collision::Own: return &model.ownBox;
    case Collision::SharedClump: return &clumpBox_;
    case Collision::SharedPed: break;
    }
    return &pedBox_;
}

namespace {

bool sameBox(const game::Box& a, const game::Box& b) {
    const auto same = [](const game::Vector& u, const game::Vector& v) {
        return u.x == v.x && u.y == v.y && u.z == v.z;
    };
    return same(a.min, b.min) && same(a.max, b.max);
}

// Writes `box` into `into`; false when it held that box already. A box with
// a NaN in it is no box it held.
bool write(game::Box& into, const game::Box& box) {
    if (sameBox(into, box)) return false;
    into = box;
    return true;
}

} // namespace

bool ModelTable::writeCollision(Model& model, const game::Box& box) {
    switch (model.collision) {
    case Collision::SharedClump: return write(clumpBox_, box);
    case Collision::SharedPed: return write(pedBox_, box);
    case Collision::None:
        model.collision = Collision::Own;
        model.ownBox = box;
        return true;
    case Collision::Own: break;
    }
    return write(model.ownBox, box);
}

bool PathGroups::setFirstNodeType(Kind kind, std::int32_t index, std::int8_t type) {
    if (index < 0 || index >= game::kPathGroups) throw std::out_of_range("no path group " + std::to_string(index));
    std::int8_t& held = firstNodeTypes_[index][static_cast<std::size_t>(kind)];
    const bool changes = held != type;
    held = type;
    return changes;
}

bool PathGroups::isPathObject(std::int32_t id) const {
    const auto types = firstNodeTypes_.find(id);
    return types != firstNodeTypes_.end() && (types->second[0] != 0 || types->second[1] != 0);
}

} // namespace quelltide
