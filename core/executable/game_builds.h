#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/executable/conversions.h"
#include "core/executable/field_table.h"
#include "core/executable/pe_header.h"
#include "core/platform/errors.h"

namespace quelltide {

// The builds of the game executable that can be patched, each told apart by
// its exact size, which fixes where the fields stand (its layout), and by its
// entry point, which tells the build from a repacked copy of the same size.
struct GameBuild {
    std::string_view id;   // "1.0"
    std::string_view name; // "GTA III 1.0"
    Layout layout;
    std::uint64_t fileSize;
    std::uint32_t entryPoint;
};

extern const std::array<GameBuild, 2> kGameBuilds;

// The build of this size, whatever its entry point, or none.
const GameBuild* buildWithSize(std::uint64_t fileSize);
// The layout of a file of this size, or none when no build has the size.
std::optional<Layout> layoutForSize(std::uint64_t fileSize);
// The same, or UnsupportedSizeError when no build has the size.
Layout requireLayout(std::uint64_t fileSize);

// The build with exactly this size and entry point, or none. A supported size
// with another entry point (a repacked or cracked executable) is no build:
// its code need not stand where the field offsets expect it.
std::optional<GameBuild> buildFor(std::uint64_t fileSize, std::uint32_t entryPoint);

struct BuildRecognition {
    std::optional<PeHeader> header; // none: not a PE executable
    std::optional<GameBuild> build; // none: unknown build (or not a PE executable)
};

// What a file of `fileSize` bytes that begins with `head` is (see readPeHeader for `head`).
BuildRecognition recognizeBuild(std::uint64_t fileSize, const Bytes& head);

// A file of a supported size that is no known build: not a PE executable, or
// one whose entry point is not that of the build of its size.
class UnknownBuildError : public Error {
public:
    UnknownBuildError(const GameBuild& sameSize, std::optional<std::uint32_t> entryPoint);
    // The build that has the file's size.
    const GameBuild& sameSize() const noexcept { return *sameSize_; }
    // The file's entry point; none when it is not a PE executable.
    std::optional<std::uint32_t> entryPoint() const noexcept { return entryPoint_; }

private:
    const GameBuild* sameSize_;
    std::optional<std::uint32_t> entryPoint_;
};

// Throws UnknownBuildError unless `recognition`, made for a file of
// `fileSize` bytes, found a build. The size must be a supported one.
void requireKnownBuild(std::uint64_t fileSize, const BuildRecognition& recognition);

// x86 opcodes.
inline constexpr std::uint8_t kPushImm32 = 0x68;
inline constexpr std::uint8_t kPushImm8 = 0x6A;
inline constexpr std::uint8_t kCallRel32 = 0xE8;

// Fields 3 to 11 are the operands of the pushes that hand the nine pool sizes
// to the pool constructor at start-up, each push followed by its call; both
// builds push them alike, at their own layout's offsets.
struct PoolSizeSite {
    int field;
    std::uint8_t pushOpcode;
};

extern const std::array<PoolSizeSite, 9> kPoolSizeSites;

// The site of a field whose value is a pool size, or none.
const PoolSizeSite* poolSizeSite(const Field& field);

// The two bytes around a field's operand: the opcode right before it, the
// byte right after its write width.
struct SiteBytes {
    std::uint8_t before;
    std::uint8_t after;

    bool operator==(const SiteBytes& other) const { return before == other.before && after == other.after; }
    bool operator!=(const SiteBytes& other) const { return !(*this == other); }
};

// Lower-case hex, the byte before then the byte after: "68e8".
std::string toHex(SiteBytes bytes);

// Where the two bytes of a field's site stand in a layout, and what they should be.
struct SiteExpectation {
    std::uint32_t beforeOffset;
    std::uint32_t afterOffset;
    SiteBytes expected;
};

// None for a field whose surroundings are unknown, which is then not checked.
std::optional<SiteExpectation> expectedSite(const Field& field, Layout layout);

struct ByteRange {
    std::uint32_t offset;
    std::uint32_t size;
};

// The bytes from the first site byte to the last of all pool sites in the
// layout: one read of them serves every site check.
ByteRange poolSiteRange(Layout layout);

enum class SiteStatus { Ok, Unexpected, NotChecked };

struct SiteCheck {
    SiteStatus status;
    SiteBytes found;    // zero when not checked
    SiteBytes expected; // zero when not checked
};

SiteCheck checkSite(const Field& field, Layout layout, SiteBytes found);
// The same with the site bytes taken from `rangeBytes`, the bytes of
// poolSiteRange(layout); throws std::invalid_argument for another count.
SiteCheck checkSite(const Field& field, Layout layout, const Bytes& rangeBytes);

} // namespace quelltide
