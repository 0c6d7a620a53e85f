// The PE header reader on any first bytes of a file: the input is the head
// given to it. Properties are checked against the bytes themselves.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/executable/game_builds.h"
#include "fuzz/properties.h"

namespace {

using quelltide::Bytes;
using quelltide::PeHeader;

std::uint32_t littleEndian(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool same(const std::optional<PeHeader>& a, const std::optional<PeHeader>& b) {
    if (!a || !b) return !a && !b;
    return a->signatureOffset == b->signatureOffset && a->headersEnd == b->headersEnd && a->imageBase == b->imageBase &&
           a->addressOfEntryPoint == b->addressOfEntryPoint;
}

// What an accepted header must be, read again from the bytes.
void checkAccepted(const PeHeader& header, const Bytes& head) {
    using quelltide::kPeHeadSize;
    const std::size_t signature = header.signatureOffset;
    const std::size_t optionalHeader = signature + 24;
    FUZZ_CHECK(head.size() >= 0x40 && head[0] == 'M' && head[1] == 'Z');
    FUZZ_CHECK(littleEndian(head, 0x3C, 4) == header.signatureOffset);
    // Everything read lies inside the bytes given and inside the head.
    FUZZ_CHECK(optionalHeader + 32 <= header.headersEnd);
    FUZZ_CHECK(header.headersEnd <= std::min(head.size(), kPeHeadSize));
    FUZZ_CHECK(littleEndian(head, signature, 4) == 0x4550); // "PE\0\0"
    FUZZ_CHECK(header.headersEnd == optionalHeader + littleEndian(head, signature + 20, 2));
    FUZZ_CHECK(littleEndian(head, optionalHeader, 2) == 0x10B);
    FUZZ_CHECK(header.addressOfEntryPoint == littleEndian(head, optionalHeader + 16, 4));
    FUZZ_CHECK(header.imageBase == littleEndian(head, optionalHeader + 28, 4));
    FUZZ_CHECK(std::uint64_t{header.imageBase} + header.addressOfEntryPoint == header.entryPoint());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelltide;
    const Bytes head(data, data + size);
    const std::optional<PeHeader> header = readPeHeader(head);

    // Once the headers are read, or refused within the whole head, whatever
    // follows them changes nothing: not other bytes, not more, not fewer.
    if (header || size >= kPeHeadSize) {
        // The DOS header is read whole even when the PE headers overlap it.
        const std::size_t end = header ? std::max<std::size_t>(header->headersEnd, 0x40) : kPeHeadSize;
        Bytes changed = head;
        for (std::size_t i = end; i < changed.size(); ++i)
            changed[i] ^= 0xA5;
        changed.resize(kPeHeadSize + 16, 0xCC);
        FUZZ_CHECK(same(readPeHeader(changed), header));
        FUZZ_CHECK(same(readPeHeader(Bytes(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(end))), header));
    }

    for (const GameBuild& build : kGameBuilds) {
        const BuildRecognition recognition = recognizeBuild(build.fileSize, head);
        FUZZ_CHECK(same(recognition.header, header));
        const bool isBuild = header && header->entryPoint() == build.entryPoint;
        FUZZ_CHECK(recognition.build.has_value() == isBuild);
        if (isBuild) FUZZ_CHECK(recognition.build->id == build.id);
    }
    if (!header) return 0;

    checkAccepted(*header, head);
    // Nor do the bytes between the DOS header and the signature.
    Bytes changed = head;
    for (std::size_t i = 0x40; i < header->signatureOffset; ++i)
        changed[i] ^= 0x5A;
    FUZZ_CHECK(same(readPeHeader(changed), header));
    return 0;
}
