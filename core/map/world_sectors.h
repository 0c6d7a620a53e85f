#pragma once

#include <cstdint>

#include "core/map/game_facts.h"
#include "core/map/load_events.h"

namespace quelltide {

// Where an instance stands, as its IPL line gives it.
struct Placement {
    game::Vector position;
    game::Vector axis; // the rotation's x, y and z
    float w;           // and its w
};

// The sectors whose lists an instance of a model with collision box `box`
// enters: the bounding rectangle of four of the box's corners, turned and
// moved as the game turns and moves them, in 32-bit floats as the game
// computes.
SectorSpan sectorSpan(const game::Box& box, const Placement& placement);

// How many sectors the game's loops over a span visit: none when a side runs
// backwards (a rotation that is not a number leaves the rectangle empty).
std::uint64_t sectorCount(const SectorSpan& span);

// Whether the loops visit a sector outside the world's 100 by 100.
bool reachesOutsideWorld(const SectorSpan& span);

} // namespace quelltide
