#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/map/game_facts.h"
#include "core/platform/errors.h"

namespace quelltide {

// What the game meets while it loads the map that no limit of the executable
// fixes. A crash is certain: the game reads through nothing and stops there.
// A hazard is a write past one of the game's fixed tables, after which
// anything may happen.
enum class LoadCause {
    // Crashes.
    MissingFile, // a level file, or a file that a level file's directive names, does not open
    EffectModel, // a 2dfx line for an id that no model has
    NoCollision, // a placed model with no collision at all
    // Hazards.
    PathObjects,  // a treadable past the path finder's 1,250
    ModelId,      // an id outside the model table (a path group's outside the path finder's)
    ModelStore,   // a definition past its kind's store
    ObjectInfo,   // object.dat past its 168 entries
    OutsideWorld, // an instance whose box reaches outside the world's sectors
};

struct LoadCauseName {
    LoadCause cause;
    std::string_view key; // as scripts read it: "missing-file"
    bool crash;
};

inline constexpr std::array<LoadCauseName, 8> kLoadCauses = {{
    {LoadCause::MissingFile, "missing-file", true},
    {LoadCause::EffectModel, "effect-model", true},
    {LoadCause::NoCollision, "no-collision", true},
    {LoadCause::PathObjects, "path-objects", false},
    {LoadCause::ModelId, "model-id", false},
    {LoadCause::ModelStore, "model-store", false},
    {LoadCause::ObjectInfo, "object-info", false},
    {LoadCause::OutsideWorld, "outside-world", false},
}};

inline constexpr const LoadCauseName& loadCauseName(LoadCause cause) {
    return kLoadCauses[static_cast<std::size_t>(cause)];
}

// The sector indices of an instance's box: from and to, each way.
struct SectorSpan {
    std::int32_t xStart, xEnd, yStart, yEnd;
};

// One crash or hazard, where the game meets it.
struct LoadEvent {
    LoadEvent(LoadCause cause, std::string file, std::uint64_t line, int slot = 0)
        : cause(cause), file(std::move(file)), line(line), slot(slot) {}

    LoadCause cause;
    // The file as opened, and its physical line; empty and 0 for a level file
    // that a name slot names, whose field `slot` (24 or 25) then gives.
    std::string file;
    std::uint64_t line = 0;
    int slot = 0;
    // MissingFile: the path as written (UTF-8); NoCollision: the model's name.
    std::string subject;
    // ModelId: the id (a path group's for PathGroup); PathObjects: the
    // treadable's number; ModelStore: the entry's number; ObjectInfo: the
    // entry written; NoCollision: the model id.
    std::int64_t number = 0;
    game::Store store = game::Store::Simple; // ModelStore
    bool pathGroup = false;                  // ModelId: of a path group, whose table is smaller
    SectorSpan sectors{};                    // OutsideWorld
    // MissingFile: why a file that is there in some form does not open, as
    // the system said (a link to nothing, a file this user may not read), or
    // that it is a folder; neither when it is not there at all.
    std::optional<IoError> openError;
    bool folder = false;
};

} // namespace quelltide
