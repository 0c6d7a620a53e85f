#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversions.h"
#include "field_table.h"

namespace quelltide {

// How many bytes from the start of the file readPeHeader looks at: the whole
// file when it is shorter. Headers that do not end within them are refused.
inline constexpr std::size_t kPeHeadSize = 4096;

// What the build recognition needs of a 32-bit (PE32) executable's headers.
struct PeHeader {
    std::uint32_t signatureOffset;     // e_lfanew: where "PE\0\0" stands
    std::uint32_t headersEnd;          // just past the optional header, at most the bytes given
    std::uint32_t imageBase;           // optional header offset 28
    std::uint32_t addressOfEntryPoint; // optional header offset 16, relative to the image base
    // The address where the program starts. Never wraps: readPeHeader refuses
    // an image base and entry address that add up past 4 GiB, as no 32-bit
    // loader could map such an image.
    std::uint32_t entryPoint() const { return imageBase + addressOfEntryPoint; }
};

// The headers of a PE32 executable given its first bytes (the first
// kPeHeadSize of them, or the whole file; any more are ignored), or none when
// they are not those of one: a missing "MZ" or "PE\0\0", headers that do not
// end within those bytes, an optional header too short for the fields taken,
// a magic other than 0x10B, or an entry point past 4 GiB. Reads only bytes
// [0, 0x40) and [signatureOffset, headersEnd), so whatever follows the headers
// does not change the answer.
std::optional<PeHeader> readPeHeader(const Bytes& head);

struct GameBuild {
    std::string_view id;   // "1.0"
    std::string_view name; // "GTA III 1.0"
    Layout layout;
    std::uint64_t fileSize;
    std::uint32_t entryPoint;
};

extern const std::array<GameBuild, 2> kGameBuilds;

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

// x86 opcodes.
inline constexpr std::uint8_t kPushImm32 = 0x68;
inline constexpr std::uint8_t kPushImm8 = 0x6A;
inline constexpr std::uint8_t kCallRel32 = 0xE8;

// Fields 3 to 11 are the operands of the pushes that hand the nine pool sizes
// to the pool constructor at start-up, each push followed by its call.
struct PoolSizeSite {
    int field;
    std::uint8_t pushOpcode;
};

extern const std::array<PoolSizeSite, 9> kPoolSizeSites;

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

// How a message names a field: "field 6 (Vehicles)".
std::string fieldLabel(const Field& field);

// Why the game cannot take `text` for `field`, or none when it can: the
// Vehicles pool is pushed as a signed byte (1 to 127), the other pools need a
// positive size, the other 1-byte fields hold 0 to 255, and a name must fit
// its write width. Integer texts go through parseInteger, so one that is not
// an integer throws ConvertError.
std::optional<std::string> valueProblem(const Field& field, std::string_view text);

} // namespace quelltide
