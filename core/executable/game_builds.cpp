#include "core/executable/game_builds.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/executable/failures.h"

namespace quelltide {

const std::array<GameBuild, 2> kGameBuilds = {{
    {"1.0", "GTA III 1.0", Layout::Size246000, 0x246000, 0x5C1E70},
    {"1.1", "GTA III 1.1", Layout::Size245000, 0x245000, 0x5C2130},
}};

const GameBuild* buildWithSize(std::uint64_t fileSize) {
    const auto build = std::find_if(kGameBuilds.begin(), kGameBuilds.end(),
                                    [&](const GameBuild& b) { return b.fileSize == fileSize; });
    return build == kGameBuilds.end() ? nullptr : &*build;
}

std::optional<Layout> layoutForSize(std::uint64_t fileSize) {
    if (const GameBuild* build = buildWithSize(fileSize)) return build->layout;
    return std::nullopt;
}

Layout requireLayout(std::uint64_t fileSize) {
    const auto layout = layoutForSize(fileSize);
    if (!layout) throw UnsupportedSizeError(fileSize);
    return *layout;
}

std::optional<GameBuild> buildFor(std::uint64_t fileSize, std::uint32_t entryPoint) {
    const GameBuild* build = buildWithSize(fileSize);
    if (build && build->entryPoint == entryPoint) return *build;
    return std::nullopt;
}

BuildRecognition recognizeBuild(std::uint64_t fileSize, const Bytes& head) {
    BuildRecognition recognition{readPeHeader(head), std::nullopt};
    if (recognition.header) recognition.build = buildFor(fileSize, recognition.header->entryPoint());
    return recognition;
}

UnknownBuildError::UnknownBuildError(const GameBuild& sameSize, std::optional<std::uint32_t> entryPoint)
    : Error("unknown build"), sameSize_(&sameSize), entryPoint_(entryPoint) {}

void requireKnownBuild(std::uint64_t fileSize, const BuildRecognition& recognition) {
    if (recognition.build) return;
    const GameBuild* sameSize = buildWithSize(fileSize);
    if (!sameSize) throw std::invalid_argument("no build has a size of " + std::to_string(fileSize));
    throw UnknownBuildError(*sameSize,
                            recognition.header ? std::optional(recognition.header->entryPoint()) : std::nullopt);
}

const std::array<PoolSizeSite, 9> kPoolSizeSites = {{
    {3, kPushImm32},
    {4, kPushImm32},
    {5, kPushImm32},
    {6, kPushImm8},
    {7, kPushImm32},
    {8, kPushImm32},
    {9, kPushImm32},
    {10, kPushImm32},
    {11, kPushImm32},
}};

const PoolSizeSite* poolSizeSite(const Field& field) {
    const auto site = std::find_if(kPoolSizeSites.begin(), kPoolSizeSites.end(),
                                   [&](const PoolSizeSite& s) { return s.field == field.number; });
    return site == kPoolSizeSites.end() ? nullptr : &*site;
}

std::string toHex(SiteBytes bytes) {
    const char pair[] = {static_cast<char>(bytes.before), static_cast<char>(bytes.after)};
    return hexText(std::string_view(pair, sizeof pair));
}

std::optional<SiteExpectation> expectedSite(const Field& field, Layout layout) {
    const PoolSizeSite* site = poolSizeSite(field);
    if (!site) return std::nullopt;
    const std::uint32_t offset = field.offset(layout);
    return SiteExpectation{offset - 1, offset + field.writeWidth, {site->pushOpcode, kCallRel32}};
}

ByteRange poolSiteRange(Layout layout) {
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t last = 0;
    for (const PoolSizeSite& site : kPoolSizeSites) {
        const SiteExpectation expectation = *expectedSite(fieldByNumber(site.field), layout);
        first = std::min(first, expectation.beforeOffset);
        last = std::max(last, expectation.afterOffset);
    }
    return {first, last - first + 1};
}

SiteCheck checkSite(const Field& field, Layout layout, SiteBytes found) {
    const auto site = expectedSite(field, layout);
    if (!site) return {SiteStatus::NotChecked, {}, {}};
    return {found == site->expected ? SiteStatus::Ok : SiteStatus::Unexpected, found, site->expected};
}

SiteCheck checkSite(const Field& field, Layout layout, const Bytes& rangeBytes) {
    const ByteRange range = poolSiteRange(layout);
    if (rangeBytes.size() != range.size)
        throw std::invalid_argument("site bytes: " + std::to_string(rangeBytes.size()) + " given, " +
                                    std::to_string(range.size) + " needed");
    const auto site = expectedSite(field, layout);
    if (!site) return {SiteStatus::NotChecked, {}, {}};
    return checkSite(
        field, layout,
        SiteBytes{rangeBytes[site->beforeOffset - range.offset], rangeBytes[site->afterOffset - range.offset]});
}

} // namespace quelltide
