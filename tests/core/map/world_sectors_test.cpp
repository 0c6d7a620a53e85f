// The sectors an instance's box covers, as the game works them out in 32-bit
// floats: four corners of the box turned by the rotation RenderWare makes of
// the IPL line's axis and w, moved to the position, and each side's sector
// index truncated toward zero.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/map/world_sectors.h"

namespace quelltide {

bool operator==(const SectorSpan& a, const SectorSpan& b) {
    return a.xStart == b.xStart && a.xEnd == b.xEnd && a.yStart == b.yStart && a.yEnd == b.yEnd;
}

void PrintTo(const SectorSpan& span, std::ostream* out) {
    *out << "x " << span.xStart << ".." << span.xEnd << ", y " << span.yStart << ".." << span.yEnd;
}

namespace {

const game::Box kUnitBox{{-1, -1, -1}, {1, 1, 1}};
constexpr float kHalfTurn = 0.70710678f; // cos 45°: w of a quarter turn

Placement at(float x, float y, game::Vector axis = {0, 0, 0}, float w = 1) {
    return {{x, y, 0}, axis, w};
}

TEST(WorldSectors, AreTheSectorsOfTheBoxMovedToItsPlace) {
    const struct {
        game::Box box;
        Placement placement;
        SectorSpan span;
        std::uint64_t count;
    } cases[] = {
        // The world starts at -2000; sectors are 40 wide.
        {kUnitBox, at(-1980, -1980), {0, 0, 0, 0}, 1},
        {kUnitBox, at(0, 0), {49, 50, 49, 50}, 4},
        {{{0, 0, 0}, {100, 10, 1}}, at(5, 5), {50, 52, 50, 50}, 3},
        // Truncation toward zero: -2,020 is sector 0 as well, -2,040 is -1.
        {kUnitBox, at(-2020, 0), {0, 0, 49, 50}, 2},
        {kUnitBox, at(-2041, 0), {-1, -1, 49, 50}, 2},
        {kUnitBox, at(1999.5f, 0), {99, 100, 49, 50}, 4},
        // A quarter turn about z (w = cos 45°: -90°) takes x to -y and y to x.
        {{{0, 0, 0}, {100, 10, 1}}, at(5, 5, {0, 0, 1}, kHalfTurn), {50, 50, 47, 50}, 4},
        // A zero axis leaves the box as it is.
        {{{0, 0, 0}, {100, 10, 1}}, at(5, 5, {0, 0, 0}, 1), {50, 52, 50, 50}, 3},
    };
    for (const auto& c : cases) {
        const SectorSpan span = sectorSpan(c.box, c.placement);
        EXPECT_EQ(span, c.span) << c.placement.position.x << ", " << c.placement.position.y;
        EXPECT_EQ(sectorCount(span), c.count);
    }
}

TEST(WorldSectors, HoldOnlyFourCornersOfTheBox) {
    // A box 20 by 20 in y and z turned 45° about x (w = cos 157.5°): the four
    // corners the game takes all turn to y 0, where the true outline reaches
    // 14.1 either way, into the sector before.
    const game::Box box{{-1, -10, -10}, {1, 10, 10}};
    const SectorSpan span = sectorSpan(box, at(20, 10, {1, 0, 0}, -0.92387953f));
    EXPECT_EQ(span, (SectorSpan{50, 50, 50, 50}));
}

TEST(WorldSectors, OutsideTheWorldIsAnyIndexPastZeroToNinetyNine) {
    EXPECT_FALSE(reachesOutsideWorld(sectorSpan(kUnitBox, at(0, 0))));
    EXPECT_FALSE(reachesOutsideWorld(sectorSpan(kUnitBox, at(-2030, 0))));
    EXPECT_TRUE(reachesOutsideWorld(sectorSpan(kUnitBox, at(-2041, 0))));
    EXPECT_TRUE(reachesOutsideWorld(sectorSpan(kUnitBox, at(0, 1999.5f))));
}

TEST(WorldSectors, ARotationThatIsNoNumberLeavesTheRectangleEmpty) {
    // w past 1: acos gives no number, nor does any corner; the game's
    // rectangle stays as it began, inside out, and its loops visit nothing.
    const SectorSpan span = sectorSpan(kUnitBox, at(0, 0, {0, 0, 1}, 1.5f));
    EXPECT_EQ(sectorCount(span), 0u);
    EXPECT_FALSE(reachesOutsideWorld(span));
}

TEST(WorldSectors, FarPlacesAreWhatTheGamesRectangleAndConversionMakeOfThem) {
    // Far out, but an index an int holds: outside the world.
    const SectorSpan far = sectorSpan(kUnitBox, at(100000, 0));
    EXPECT_EQ(far, (SectorSpan{2549, 2550, 49, 50}));
    EXPECT_TRUE(reachesOutsideWorld(far));
    // The rectangle starts at a million either way and only grows: past a
    // million its left side stays there, and its right side, past what an int
    // holds, converts to the least int. The loops visit nothing.
    const SectorSpan farther = sectorSpan(kUnitBox, at(1e12f, 0));
    EXPECT_EQ(farther.xStart, 25050);
    EXPECT_EQ(farther.xEnd, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(sectorCount(farther), 0u);
    EXPECT_FALSE(reachesOutsideWorld(farther));
    // A box of 80,000 km: two thousand million sectors each way.
    const game::Box huge{{-4e10f, -4e10f, 0}, {4e10f, 4e10f, 0}};
    EXPECT_EQ(sectorCount(sectorSpan(huge, at(0, 0))), 4000000004000000001u);
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(sectorCount({kLeast, kMost, kLeast, kMost}), std::numeric_limits<std::uint64_t>::max());
}

} // namespace
} // namespace quelltide
