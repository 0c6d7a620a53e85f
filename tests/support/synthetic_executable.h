#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"
#include "tests/support/game_file.h"

namespace quelltide::testing {

// Stand-ins for the game executable, made in memory: seeded random content
// with a minimal PE32 header and the instruction bytes around the pool sizes.
// They carry no byte of the real game beyond those facts.

// Where the synthetic header puts each of its headers.
inline constexpr std::uint32_t kSyntheticSignatureOffset = 0x80;
inline constexpr std::uint32_t kSyntheticCoffHeaderOffset = kSyntheticSignatureOffset + 4;
inline constexpr std::uint32_t kSyntheticOptionalHeaderOffset = kSyntheticCoffHeaderOffset + 20;
inline constexpr std::uint32_t kSyntheticOptionalHeaderSize = 0xE0; // as linkers write it for PE32
inline constexpr std::uint32_t kSyntheticHeadersEnd = kSyntheticOptionalHeaderOffset + kSyntheticOptionalHeaderSize;
inline constexpr std::uint32_t kSyntheticImageBase = 0x400000;

// `content` with `value` put at `offset`, least significant byte first.
GameFile withLittleEndian(GameFile content, std::uint32_t offset, std::uint32_t value, int byteCount);

// `content` with a minimal PE32 header over its first kSyntheticHeadersEnd
// bytes: "MZ", e_lfanew, "PE\0\0", an i386 COFF header, and an optional
// header with magic 0x10B, image base kSyntheticImageBase and the address of
// entry point that gives `entryPoint`. The other header bytes keep their content.
GameFile withPeHeader(GameFile content, std::uint32_t entryPoint);

// `content` with the push opcode before and the call opcode after each of the
// nine pool sizes of `layout`, and the field's default value as the operand.
GameFile withPoolSites(GameFile content, Layout layout);

// `content` with the zero bytes that end the level files' names in the game's
// own executable: after the default.dat and gta3.dat slots, and in the
// bytes of the gta3.dat slot past what a write of it reaches.
GameFile withLevelFileNameEnds(GameFile content, Layout layout);

// `content` with the game's own sizes of the tables its images fill: fields
// 1, 2 and 14 at their default values.
GameFile withImageTableSizes(GameFile content, Layout layout);

// A whole executable of the build's size and entry point, its pool sites in
// place, its images' table sizes and its level files' names ended as in the
// game's own.
GameFile makeSyntheticExecutable(const GameBuild& build, std::uint32_t seed = 1);

// The bytes of a file that build recognition is given: the first kPeHeadSize, or all.
Bytes headOf(const GameFile& content);

// The bytes of poolSiteRange(layout) in `content`.
Bytes poolSiteBytes(const GameFile& content, Layout layout);

// Every way a header can fail to be a PE32 executable's, one at a time.
enum class HeaderDamage {
    CutInsideDosHeader,
    CutInsideSignature,
    CutInsideOptionalHeader,
    NoMz,
    SignatureOffsetPastHead,
    SignatureOffsetWrapping, // e_lfanew + 24 is 2^32, which wraps to 0 in 32 bits
    NoPeSignature,
    MagicOfPe32Plus,
    OptionalHeaderTooShort, // its size leaves out the image base
    OptionalHeaderPastHead,
    EntryPointPast4GiB,
};

inline constexpr std::array<HeaderDamage, 11> kHeaderDamages = {
    HeaderDamage::CutInsideDosHeader,      HeaderDamage::CutInsideSignature,
    HeaderDamage::CutInsideOptionalHeader, HeaderDamage::NoMz,
    HeaderDamage::SignatureOffsetPastHead, HeaderDamage::SignatureOffsetWrapping,
    HeaderDamage::NoPeSignature,           HeaderDamage::MagicOfPe32Plus,
    HeaderDamage::OptionalHeaderTooShort,  HeaderDamage::OptionalHeaderPastHead,
    HeaderDamage::EntryPointPast4GiB,
};

std::string_view nameOf(HeaderDamage damage);

// `executable`, made by withPeHeader, with its header damaged (or cut short) in that one way.
GameFile damaged(GameFile executable, HeaderDamage damage);

inline void PrintTo(HeaderDamage damage, std::ostream* out) {
    *out << nameOf(damage);
}

} // namespace quelltide::testing
