#include "tests/support/synthetic_executable.h"

#include <algorithm>

#include "core/map/map_load.h"
#include "tests/support/game_file.h"

namespace quelltide::testing {

GameFile withLittleEndian(GameFile content, std::uint32_t offset, std::uint32_t value, int byteCount) {
    Bytes bytes;
    for (int i = 0; i < byteCount; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return patched(std::move(content), offset, bytes);
}

GameFile withPeHeader(GameFile content, std::uint32_t entryPoint) {
    content = patched(std::move(content), 0, {'M', 'Z'});
    content = withLittleEndian(std::move(content), 0x3C, kSyntheticSignatureOffset, 4);
    content = patched(std::move(content), kSyntheticSignatureOffset, {'P', 'E', 0, 0});
    const std::uint32_t coff = kSyntheticCoffHeaderOffset;
    content = withLittleEndian(std::move(content), coff, 0x14C, 2);                             // Machine: i386
    content = withLittleEndian(std::move(content), coff + 16, kSyntheticOptionalHeaderSize, 2); // SizeOfOptionalHeader
    content = withLittleEndian(std::move(content), coff + 18, 0x10F, 2);                        // Characteristics
    const std::uint32_t optional = kSyntheticOptionalHeaderOffset;
    content = withLittleEndian(std::move(content), optional, 0x10B, 2);
    content = withLittleEndian(std::move(content), optional + 16, entryPoint - kSyntheticImageBase, 4);
    return withLittleEndian(std::move(content), optional + 28, kSyntheticImageBase, 4);
}

GameFile withPoolSites(GameFile content, Layout layout) {
    for (const PoolSizeSite& site : kPoolSizeSites) {
        const Field& field = fieldByNumber(site.field);
        const SiteExpectation expectation = *expectedSite(field, layout);
        content.write(expectation.beforeOffset, {expectation.expected.before});
        saveFieldText(content, layout, field, field.defaultText);
        content.write(expectation.afterOffset, {expectation.expected.after});
    }
    return content;
}

GameFile withLevelFileNameEnds(GameFile content, Layout layout) {
    for (const Field& field : kFields) {
        if (field.key != "default.dat" && field.key != "gta3.dat") continue;
        const std::uint32_t end = field.offset(layout) + field.readWidth;
        for (std::uint32_t at = field.offset(layout) + field.writeWidth; at <= end; ++at)
            content = withLittleEndian(std::move(content), at, 0, 1);
    }
    return content;
}

GameFile withImageTableSizes(GameFile content, Layout layout) {
    for (const Pool pool : {Pool::CutsceneDirectory, Pool::ExtraObjects, Pool::TextureStore}) {
        const auto table = std::find_if(kMapPools.begin(), kMapPools.end(),
                                        [&](const MapPool& candidate) { return candidate.pool == pool; });
        const Field& field = fieldByNumber(table->field);
        saveFieldText(content, layout, field, field.defaultText);
    }
    return content;
}

GameFile makeSyntheticExecutable(const GameBuild& build, std::uint32_t seed) {
    const GameFile headed = withPeHeader(GameFile(build.fileSize, seed), build.entryPoint);
    return withLevelFileNameEnds(withImageTableSizes(withPoolSites(headed, build.layout), build.layout), build.layout);
}

Bytes headOf(const GameFile& content) {
    return content.read(0, static_cast<std::size_t>(std::min<std::uint64_t>(content.size(), kPeHeadSize)));
}

Bytes poolSiteBytes(const GameFile& content, Layout layout) {
    const ByteRange range = poolSiteRange(layout);
    return content.read(range.offset, range.size);
}

std::string_view nameOf(HeaderDamage damage) {
    switch (damage) {
    case HeaderDamage::CutInsideDosHeader: return "CutInsideDosHeader";
    case HeaderDamage::CutInsideSignature: return "CutInsideSignature";
    case HeaderDamage::CutInsideOptionalHeader: return "CutInsideOptionalHeader";
    case HeaderDamage::NoMz: return "NoMz";
    case HeaderDamage::SignatureOffsetPastHead: return "SignatureOffsetPastHead";
    case HeaderDamage::SignatureOffsetWrapping: return "SignatureOffsetWrapping";
    case HeaderDamage::NoPeSignature: return "NoPeSignature";
    case HeaderDamage::MagicOfPe32Plus: return "MagicOfPe32Plus";
    case HeaderDamage::OptionalHeaderTooShort: return "OptionalHeaderTooShort";
    case HeaderDamage::OptionalHeaderPastHead: return "OptionalHeaderPastHead";
    case HeaderDamage::EntryPointPast4GiB: return "EntryPointPast4GiB";
    }
    return "?";
}

GameFile damaged(GameFile executable, HeaderDamage damage) {
    const auto cut = [&](std::uint32_t size) {
        executable.resize(size);
        return executable;
    };
    const auto set = [&](std::uint32_t offset, std::uint32_t value, int byteCount) {
        return withLittleEndian(std::move(executable), offset, value, byteCount);
    };
    const std::uint32_t optional = kSyntheticOptionalHeaderOffset;
    switch (damage) {
    case HeaderDamage::CutInsideDosHeader: return cut(0x3F);
    case HeaderDamage::CutInsideSignature: return cut(kSyntheticSignatureOffset + 3);
    case HeaderDamage::CutInsideOptionalHeader: return cut(kSyntheticHeadersEnd - 1);
    case HeaderDamage::NoMz: return set(0, 'Z' | 'M' << 8, 2);
    case HeaderDamage::SignatureOffsetPastHead: return set(0x3C, static_cast<std::uint32_t>(kPeHeadSize), 4);
    case HeaderDamage::SignatureOffsetWrapping: return set(0x3C, 0xFFFFFFE8, 4);
    case HeaderDamage::NoPeSignature: return set(kSyntheticSignatureOffset + 3, 1, 1);
    case HeaderDamage::MagicOfPe32Plus: return set(optional, 0x20B, 2);
    case HeaderDamage::OptionalHeaderTooShort: return set(kSyntheticCoffHeaderOffset + 16, 31, 2);
    case HeaderDamage::OptionalHeaderPastHead: return set(kSyntheticCoffHeaderOffset + 16, 0xFFFF, 2);
    case HeaderDamage::EntryPointPast4GiB:
        return withLittleEndian(set(optional + 28, 0xFFC00000, 4), optional + 16, 0x00400000, 4);
    }
    return executable;
}

} // namespace quelltide::testing
