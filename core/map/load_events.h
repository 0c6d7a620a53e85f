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
    MissingFile, // a level file, a file that a level file's directive names, a directory or anim\cuts.dir does not open
    EffectModel, // a 2dfx line for an id that no model has
    NoCollision, // a placed model with no collision at all
    TextureStore, // a new texture dictionary while the store is full: the game writes through nothing
    // Hazards.
    PathObjects,       // a treadable past the path finder's 1,250
    ModelId,           // an id outside the model table (a path group's outside the path finder's)
    ModelStore,        // a definition past its kind's store
    ObjectInfo,        // object.dat past its 168 entries
    OutsideWorld,      // an instance whose box reaches outside the world's sectors
    StreamingTable,    // an entry for a texture slot of number 850 or more, past the streaming table
    ExtraObjects,      // a model file of an image that no model takes, past the extra objects directory
    CutsceneDirectory, // an entry of anim\cuts.dir past the cutscene directory
    ImageCount,        // an image past the game's 8
    NameLength,        // a dictionary's name past its slot's 20 bytes, or an image's path past its 64
};

struct LoadCauseName {
    LoadCause cause;
    std::string_view key; // as scripts read it: "missing-file"
    bool crash;
    // A crash that a limit of the executable mends: a table that holds what
    // the data needs is never full (the texture store, field 14).
    bool mendedByALimit;
};

inline constexpr std::array<LoadCauseName, 14> kLoadCauses = {{
    {LoadCause::MissingFile, "missing-file", true, false},
    {LoadCause::EffectModel, "effect-model", true, false},
    {LoadCause::NoCollision, "no-collision", true, false},
    {LoadCause::TextureStore, "texture-store", true, true},
    {LoadCause::PathObjects, "path-objects", false, false},
    {LoadCause::ModelId, "model-id", false, false},
    {LoadCause::ModelStore, "model-store", false, false},
    {LoadCause::ObjectInfo, "object-info", false, false},
    {LoadCause::OutsideWorld, "outside-world", false, false},
    {LoadCause::StreamingTable, "streaming-table", false, false},
    {LoadCause::ExtraObjects, "extra-objects", false, false},
    {LoadCause::CutsceneDirectory, "cutscene-dir", false, false},
    {LoadCause::ImageCount, "image-count", false, false},
    {LoadCause::NameLength, "name-length", false, false},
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
    // that a name slot names, whose field `slot` (24 or 25) then gives. A
    // directory's entry has its file and line 0, and its number in `entry`.
    // None of them where the game meets it outside any file (its own texture
    // dictionaries, models\gta3.dir, models\txd.img and its directory,
    // anim\cuts.dir missing): all empty and 0.
    std::string file;
    std::uint64_t line = 0;
    int slot = 0;
    std::uint64_t entry = 0;
    // MissingFile: the path as written (UTF-8); NoCollision: the model's
    // name; TextureStore, StreamingTable, NameLength: the dictionary's name
    // or the image's path; ExtraObjects: the entry's file name; ImageCount:
    // the image's path.
    std::string subject;
    // ModelId: the id (a path group's for PathGroup); PathObjects: the
    // treadable's number; ModelStore: the entry's number; ObjectInfo: the
    // entry written; NoCollision: the model id; StreamingTable: the slot's
    // number; ExtraObjects, CutsceneDirectory, ImageCount: the number of the
    // table's entry written; NameLength: the name's bytes.
    std::int64_t number = 0;
    game::Store store = game::Store::Simple; // ModelStore
    bool pathGroup = false;                  // ModelId: of a path group, whose table is smaller
    bool imagePath = false;                  // NameLength: an image's path rather than a dictionary's name
    SectorSpan sectors{};                    // OutsideWorld
    // MissingFile: why a file that is there in some form does not open, as
    // the system said (a link to nothing, a file this user may not read), or
    // that it is a folder; neither when it is not there at all.
    std::optional<IoError> openError;
    bool folder = false;
};

} // namespace quelltide
