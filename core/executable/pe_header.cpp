#include "core/executable/pe_header.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace quelltide {

namespace {

// Offsets and sizes of the PE format. Header positions are computed in 64
// bits, so no e_lfanew or header size can wrap them around.
constexpr std::uint64_t kDosHeaderSize = 0x40;
constexpr std::uint64_t kSignatureOffsetField = 0x3C; // e_lfanew
constexpr std::uint8_t kPeSignature[] = {'P', 'E', 0, 0};
constexpr std::uint64_t kCoffHeaderSize = 20;
constexpr std::uint64_t kSizeOfOptionalHeaderField = 16; // in the COFF header
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint64_t kEntryPointField = 16; // in the optional header
constexpr std::uint64_t kImageBaseField = 28;
constexpr std::uint64_t kOptionalFieldsEnd = 32;

// Callers have checked that the bytes lie inside `bytes`.
std::uint16_t littleEndian16(const Bytes& bytes, std::uint64_t at) {
    const auto index = static_cast<std::size_t>(at);
    return static_cast<std::uint16_t>(bytes[index] | bytes[index + 1] << 8);
}

std::uint32_t littleEndian32(const Bytes& bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(littleEndian16(bytes, at)) |
           static_cast<std::uint32_t>(littleEndian16(bytes, at + 2)) << 16;
}

} // namespace

std::optional<PeHeader> readPeHeader(const Bytes& head) {
    const std::uint64_t available = std::min<std::uint64_t>(head.size(), kPeHeadSize);
    if (available < kDosHeaderSize || head[0] != 'M' || head[1] != 'Z') return std::nullopt;

    const std::uint64_t signature = littleEndian32(head, kSignatureOffsetField);
    const std::uint64_t coffHeader = signature + sizeof kPeSignature;
    const std::uint64_t optionalHeader = coffHeader + kCoffHeaderSize;
    if (optionalHeader > available) return std::nullopt;
    if (!std::equal(std::begin(kPeSignature), std::end(kPeSignature),
                    head.begin() + static_cast<std::ptrdiff_t>(signature)))
        return std::nullopt;

    const std::uint64_t optionalHeaderSize = littleEndian16(head, coffHeader + kSizeOfOptionalHeaderField);
    const std::uint64_t headersEnd = optionalHeader + optionalHeaderSize;
    if (optionalHeaderSize < kOptionalFieldsEnd || headersEnd > available) return std::nullopt;
    if (littleEndian16(head, optionalHeader) != kPe32Magic) return std::nullopt;

    const std::uint32_t imageBase = littleEndian32(head, optionalHeader + kImageBaseField);
    const std::uint32_t entryPoint = littleEndian32(head, optionalHeader + kEntryPointField);
    if (std::uint64_t{imageBase} + entryPoint > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return PeHeader{static_cast<std::uint32_t>(signature), static_cast<std::uint32_t>(headersEnd), imageBase,
                    entryPoint};
}

} // namespace quelltide
