#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/executable/conversions.h"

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

} // namespace quelltide
