#include "core/map/collision_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quelltide {

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kNameBytes = 24;
// The name, the sphere's radius and centre, the box's min and max.
constexpr std::size_t kBoundsBytes = 64;
constexpr std::size_t kBoxMinAt = 40;
constexpr std::size_t kBoxMaxAt = 52;
// Each count is a 16-bit number in 4 bytes, followed by that many parts of these sizes.
constexpr std::size_t kCountBytes = 4;
constexpr std::uint64_t kPartBytes[] = {20, 24, 28, 12, 16}; // spheres, lines, boxes, vertices, triangles

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

float littleEndianFloat(const unsigned char* bytes) {
    const std::uint32_t bits = littleEndian32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

game::Vector vectorAt(const unsigned char* bytes) {
    return {littleEndianFloat(bytes), littleEndianFloat(bytes + 4), littleEndianFloat(bytes + 8)};
}

} // namespace

bool CollisionFile::feed(std::string_view piece) {
    for (;;) {
        if (next_ != Next::Header && bodyRead_ == bodySize_) {
            next_ = Next::Header;
            wanted_ = kHeaderBytes;
            heldSize_ = 0;
            entryStart_ = offset_;
        }
        if (piece.empty()) return true;
        const bool body = next_ != Next::Header;
        std::size_t taken = 0;
        if (next_ == Next::Rest || (body && bodyRead_ < wantedAt_)) {
            // Bytes of the body the game does not look at.
            const std::uint64_t until = next_ == Next::Rest ? bodySize_ : wantedAt_;
            taken = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), until - bodyRead_));
        } else {
            taken = std::min(piece.size(), wanted_ - heldSize_);
            std::copy_n(piece.data(), taken, held_.data() + heldSize_);
            heldSize_ += taken;
        }
        piece.remove_prefix(taken);
        offset_ += taken;
        if (body) bodyRead_ += taken;
        if (next_ != Next::Rest && heldSize_ == wanted_) held();
    }
}

void CollisionFile::finish() {
    if (next_ == Next::Header && heldSize_ > 0) entryProblem(DataProblemKind::CollisionHeaderCut);
    if (next_ != Next::Header) entryProblem(DataProblemKind::CollisionPastEnd);
}

void CollisionFile::want(Next next, std::uint64_t at, std::size_t size) {
    heldSize_ = 0;
    if (at + size > bodySize_) {
        // The game reads on into what follows the entry, or what its buffer held before.
        entryProblem(DataProblemKind::CollisionEntryShort);
        next_ = Next::Rest;
        return;
    }
    next_ = next;
    wantedAt_ = at;
    wanted_ = size;
}

void CollisionFile::held() {
    switch (next_) {
    case Next::Header:
        bodySize_ = littleEndian32(held_.data() + 4);
        bodyRead_ = 0;
        return want(Next::Bounds, 0, kBoundsBytes);
    case Next::Bounds: {
        const unsigned char* bytes = held_.data();
        const auto nameEnd = std::find(bytes, bytes + kNameBytes, 0);
        if (nameEnd == bytes + kNameBytes) entryProblem(DataProblemKind::CollisionNameLong);
        const std::string_view name(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(nameEnd - bytes));
        load_.collision(name, {vectorAt(bytes + kBoxMinAt), vectorAt(bytes + kBoxMaxAt)});
        count_ = 0;
        return want(Next::Count, kBoundsBytes, kCountBytes);
    }
    case Next::Count: {
        const auto count = static_cast<std::int16_t>(held_[0] | held_[1] << 8);
        const std::uint64_t parts = count > 0 ? static_cast<std::uint64_t>(count) * kPartBytes[count_] : 0;
        const std::uint64_t next = wantedAt_ + kCountBytes + parts;
        if (++count_ < std::size(kPartBytes)) return want(Next::Count, next, kCountBytes);
        if (next > bodySize_) entryProblem(DataProblemKind::CollisionEntryShort);
        next_ = Next::Rest;
        return;
    }
    case Next::Rest: return;
    }
}

void CollisionFile::entryProblem(DataProblemKind kind) {
    DataProblem problem(kind, file_, 0, {});
    problem.number = static_cast<std::int64_t>(entryStart_);
    load_.problem(std::move(problem));
}

} // namespace quelltide
