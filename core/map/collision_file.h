#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/byte_pieces.h"
#include "core/map/map_load.h"

namespace quelltide {

// A collision file: entries one after another, each "COLL", a little-endian
// 32-bit size and a body of that many bytes. Of a body the game reads the
// model's name (24 bytes, to its first zero byte), the bounding sphere and
// box, then five counts, each followed by that many parts: spheres, lines,
// boxes, vertices, triangles. The box goes to the lowest id of that name
// defined by then.
class CollisionFile final : public ByteSink {
public:
    CollisionFile(MapEntrySink& load, std::string file) : load_(load), file_(std::move(file)) {}

    bool feed(std::string_view piece) override;
    void finish() override;

private:
    enum class Next { Header, Bounds, Count, Rest };
    // Wants `size` bytes at body offset `at` next, or, when they lie past
    // the entry, tells so and skips to its end.
    void want(Next next, std::uint64_t at, std::size_t size);
    void held();
    void entryProblem(DataProblemKind kind);

    MapEntrySink& load_;
    std::string file_;
    std::uint64_t offset_ = 0;     // of the next byte of the file
    std::uint64_t entryStart_ = 0; // of the entry being read
    std::uint64_t bodySize_ = 0;
    std::uint64_t bodyRead_ = 0;
    Next next_ = Next::Header;
    std::uint64_t wantedAt_ = 0; // the body offset of what is wanted next
    std::size_t wanted_ = 8;     // and its size
    std::array<unsigned char, 64> held_{};
    std::size_t heldSize_ = 0;
    std::size_t count_ = 0; // which count is wanted, 0 to 4
};

} // namespace quelltide
