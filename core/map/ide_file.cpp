#include "core/map/ide_file.h"

#include <algorithm>
#include <iterator>

#include "core/map/line_values.h"

namespace quelltide {

namespace {

enum Section { Objs = 1, Tobj, Hier, Cars, Peds, Path, Effects };

constexpr SectionWord kSections[] = {
    {"objs", Objs}, {"tobj", Tobj}, {"hier", Hier}, {"cars", Cars}, {"peds", Peds}, {"path", Path}, {"2dfx", Effects},
};

// How many values sscanf must give for the game to define a model of a section.
struct DefinitionForm {
    Section section;
    ModelKind kind;
    int values;
};
constexpr DefinitionForm kDefinitionForms[] = {
    {Objs, ModelKind::Simple, 4}, // id, name, txd, number of atomics; the draw distances follow
    {Tobj, ModelKind::Time, 4},
    {Hier, ModelKind::Clump, 3}, // id, name, txd
    {Peds, ModelKind::Ped, 7},   // id, name, txd, type, stats, animation group, cars it drives
};

// A cars line needs these many values for what its type reads: a car its
// wheel and their scale, a plane its LOD model, any other type none of them.
int vehicleValues(std::string_view type) {
    return type == "car" ? 12 : type == "plane" ? 11 : 10;
}

// A 2dfx line: id, position, colour, type.
constexpr int kEffectValues = 9;
constexpr std::int32_t kLightEffect = 0;

} // namespace

IdeFile::IdeFile(MapEntrySink& load, std::string file)
    : SectionedFile(load, std::move(file), kSections, std::size(kSections)) {}

void IdeFile::entry(int section, std::string_view text) {
    switch (section) {
    case Cars: return vehicle(text);
    case Path: return pathLine(text);
    case Effects: return effect(text);
    default: break;
    }
    const DefinitionForm& form = *std::find_if(std::begin(kDefinitionForms), std::end(kDefinitionForms),
                                               [&](const DefinitionForm& f) { return f.section == section; });
    LineValues values(text);
    const auto id = values.integer();
    const auto name = values.word();
    const auto textures = values.word();
    const bool atomic = form.kind == ModelKind::Simple || form.kind == ModelKind::Time;
    const auto atomics = atomic ? values.integer() : std::nullopt;
    if (form.kind == ModelKind::Ped)
        for (int i = 0; i < 3; ++i)
            values.word();
    if (form.kind == ModelKind::Ped) values.hex();
    if (values.count() != form.values) return report(DataProblemKind::TooFewValues, text, form.values);
    if (name->size() > kLongestName || textures->size() > kLongestName)
        report(DataProblemKind::NameTooLong, name->size() > kLongestName ? *name : *textures);
    // The game reads as many draw distances as the model has atomics, 1 to 3, and keeps the first.
    std::optional<float> distance;
    if (atomic) {
        const std::int32_t count = atomics.value_or(0);
        if (count >= 1 && count <= 3) distance = values.number();
        if (!distance) report(DataProblemKind::DrawDistanceUnset, text);
    }
    load_.define(form.kind, *id, *name, *textures, distance, here());
}

void IdeFile::vehicle(std::string_view text) {
    LineValues values(text);
    const auto id = values.integer();
    const auto name = values.word();
    if (!name) return report(DataProblemKind::TooFewValues, text, 2);
    const auto textures = values.word();
    const auto type = values.word();
    for (int i = 0; i < 3; ++i) // handling, game name, class
        values.word();
    values.integer(); // frequency
    values.integer(); // level
    values.hex();     // component rules
    values.integer(); // wheel model, plane LOD
    values.number();  // wheel scale
    const int needed = vehicleValues(type.value_or(""));
    if (values.count() < needed) report(DataProblemKind::CarLineShort, text, needed);
    if (name->size() > kLongestName) report(DataProblemKind::NameTooLong, *name);
    // Without its dictionary's word the game names whatever its buffer held: the count names none.
    load_.define(ModelKind::Vehicle, *id, *name, textures, std::nullopt, here());
}

void IdeFile::pathLine(std::string_view text) {
    LineValues values(text);
    if (node_ < 0) {
        // A header: "type id name". A type word the game does not know keeps the type of the group before.
        const auto type = values.word();
        const auto id = values.integer();
        if (*type == "ped") pathKind_ = PathGroups::Kind::Ped;
        if (*type == "car") pathKind_ = PathGroups::Kind::Car;
        pathIndex_.reset();
        if (!pathKind_)
            report(DataProblemKind::PathTypeUnset, text);
        else if (!id)
            report(DataProblemKind::TooFewValues, text, 2);
        else
            pathIndex_ = load_.pathGroup(*id, here());
        node_ = 0;
        return;
    }
    // Only a group's first node decides whether its id is a path object.
    if (node_ == 0 && pathIndex_) {
        const auto type = values.integer();
        if (!type) report(DataProblemKind::NodeTypeUnset, text);
        // The node's type is kept in a signed byte.
        load_.firstPathNode(*pathKind_, *pathIndex_,
                            static_cast<std::int8_t>(static_cast<std::uint8_t>(type.value_or(0) & 0xFF)));
    }
    if (++node_ == game::kPathNodesPerGroup) node_ = -1;
}

void IdeFile::effect(std::string_view text) {
    LineValues values(text);
    const auto id = values.integer();
    for (int i = 0; i < 3; ++i)
        values.number();
    std::optional<std::int32_t> type;
    for (int i = 0; i < 5; ++i)
        type = values.integer();
    if (values.count() != kEffectValues)
        report(DataProblemKind::TooFewValues, text, kEffectValues);
    else if (*type == kLightEffect && std::count(text.begin(), text.end(), '"') < 4)
        report(DataProblemKind::LightWithoutNames, text);
    load_.effect(id, here());
}

} // namespace quelltide
