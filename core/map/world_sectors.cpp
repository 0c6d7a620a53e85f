#include "core/map/world_sectors.h"

#include <cmath>
#include <limits>

namespace quelltide {

namespace {

using game::Vector;

// The rotation RenderWare makes of an axis and an angle in degrees, its three
// axes as the game's matrix holds them.
struct Rotation {
    Vector right, up, at;
};

Rotation rotation(Vector axis, float w) {
    // The game turns w into degrees, and RenderWare back into radians.
    constexpr float kPi = 3.14159265358979323846f;
    const float degrees = -(2.0f * std::acos(w)) * 180.0f / kPi;
    const float radians = degrees * kPi / 180.0f;
    const float length = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    // A zero axis stays zero: the matrix is then the cosine times the identity.
    if (length != 0.0f) {
        const float scale = 1.0f / std::sqrt(length);
        axis = {axis.x * scale, axis.y * scale, axis.z * scale};
    }
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    return {{c + x * x * t, x * y * t + z * s, z * x * t - y * s},
            {x * y * t - z * s, c + y * y * t, y * z * t + x * s},
            {z * x * t + y * s, y * z * t - x * s, c + z * z * t}};
}

// The game's rectangle grows to hold each point; it starts inside out, so
// that points that are not a number leave it so.
struct Rectangle {
    float left = 1000000.0f, top = 1000000.0f, right = -1000000.0f, bottom = -1000000.0f;

    void hold(float x, float y) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
    }
};

// A float turned into an int as the game's x86 code does it: toward zero,
// and the integer indefinite (the least int) for what no int holds.
std::int32_t truncated(float value) {
    if (!(value > -2147483904.0f && value < 2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t sectorIndex(float coordinate) {
    return truncated((coordinate - game::kWorldStart) / game::kSectorSize);
}

} // namespace

SectorSpan sectorSpan(const game::Box& box, const Placement& placement) {
    const Rotation turn = rotation(placement.axis, placement.w);
    Rectangle rectangle;
    // Four corners only: min, max, and the two that swap min's and max's x.
    const Vector corners[] = {box.min, box.max, {box.max.x, box.min.y, box.min.z}, {box.min.x, box.max.y, box.max.z}};
    for (const Vector& p : corners) {
        const float x = turn.right.x * p.x + turn.up.x * p.y + turn.at.x * p.z + placement.position.x;
        const float y = turn.right.y * p.x + turn.up.y * p.y + turn.at.y * p.z + placement.position.y;
        rectangle.hold(x, y);
    }
    return {sectorIndex(rectangle.left), sectorIndex(rectangle.right), sectorIndex(rectangle.top),
            sectorIndex(rectangle.bottom)};
}

std::uint64_t sectorCount(const SectorSpan& span) {
    const auto side = [](std::int32_t start, std::int32_t end) {
        return end < start ? std::uint64_t{0} : static_cast<std::uint64_t>(std::int64_t{end} - start + 1);
    };
    const std::uint64_t width = side(span.xStart, span.xEnd);
    const std::uint64_t height = side(span.yStart, span.yEnd);
    // Sides of up to 2^32 sectors each: a product past 64 bits is as good as endless.
    if (height != 0 && width > std::numeric_limits<std::uint64_t>::max() / height)
        return std::numeric_limits<std::uint64_t>::max();
    return width * height;
}

bool reachesOutsideWorld(const SectorSpan& span) {
    return sectorCount(span) > 0 && (span.xStart < 0 || span.yStart < 0 || span.xEnd >= game::kSectorsPerSide ||
                                     span.yEnd >= game::kSectorsPerSide);
}

} // namespace quelltide
