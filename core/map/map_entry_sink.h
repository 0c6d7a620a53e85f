#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/map/data_problems.h"
#include "core/map/game_facts.h"
#include "core/map/model_table.h"
#include "core/map/pools.h"
#include "core/map/world_sectors.h"

namespace quelltide {

// Where a line is: the file as opened, and the line's physical number.
struct LinePlace {
    const std::string& file;
    std::uint64_t line;
};

// What the readers of the formats hand on, entry by entry: the values the
// game takes from each, and the problems met. MapLoad takes them in the
// program; a fuzz target or a test may take them itself, to see what a
// reader made of its bytes.
class MapEntrySink {
public:
    virtual ~MapEntrySink() = default;

    // A definition of an IDE section: the store entry first, then the id,
    // then the texture dictionary it names (none where the line gives none).
    virtual void define(ModelKind kind, std::int32_t id, std::string_view name,
                        std::optional<std::string_view> textures, std::optional<float> drawDistance,
                        const LinePlace& place) = 0;
    // A 2dfx line for model `id`; none when the line gives none, and the game
    // adds the effect to whatever its memory held.
    virtual void effect(std::optional<std::int32_t> id, const LinePlace& place) = 0;
    // A path group's header for id `id`: the index in the path finder's
    // table it writes to (the id as a 16-bit value), or none when that lies
    // outside the table.
    virtual std::optional<std::int32_t> pathGroup(std::int32_t id, const LinePlace& place) = 0;
    virtual void firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) = 0;

    // A read of object.dat begins: its entries count from 0 again.
    virtual void startObjectDat() = 0;
    // A line of object.dat naming a model.
    virtual void objectInfo(std::string_view name, const LinePlace& place) = 0;

    // An entry of one of the tables the count does not weigh.
    virtual void tableEntry(GameTable table, const LinePlace& place) = 0;

    // A collision file's entry for the model of that name.
    virtual void collision(std::string_view name, const game::Box& box) = 0;

    // An instance line of an IPL file.
    virtual void place(std::int32_t id, const Placement& placement, const LinePlace& place) = 0;

    virtual void problem(DataProblem problem) = 0;
};

} // namespace quelltide
