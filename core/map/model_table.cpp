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

void ModelTable::setupBigBuildings() {
    // A model's draw distance never changes once defined: only the models
    // defined since the last time can become big.
    for (const std::int32_t id : definedSinceSetup_) {
        Model& model = models_.at(id);
        model.big = model.placeable() && model.drawDistance && *model.drawDistance > game::kBigBuildingDistance;
    }
    definedSinceSetup_.clear();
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

void ModelTable::writeCollision(Model& model, const game::Box& box) {
    switch (model.collision) {
    case Collision::SharedClump: clumpBox_ = box; return;
    case Collision::SharedPed: pedBox_ = box; return;
    case Collision::None: model.collision = Collision::Own; break;
    case Collision::Own: break;
    }
    model.ownBox = box;
}

void PathGroups::setFirstNodeType(Kind kind, std::int32_t index, std::int8_t type) {
    if (index < 0 || index >= game::kPathGroups) throw std::out_of_range("no path group " + std::to_string(index));
    firstNodeTypes_[index][static_cast<std::size_t>(kind)] = type;
}

bool PathGroups::isPathObject(std::int32_t id) const {
    const auto types = firstNodeTypes_.find(id);
    return types != firstNodeTypes_.end() && (types->second[0] != 0 || types->second[1] != 0);
}

} // namespace quelltide
