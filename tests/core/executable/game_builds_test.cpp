#include "core/executable/game_builds.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/support/game_file.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::GameFile;
using testing::HeaderDamage;
using testing::makeSyntheticExecutable;

const GameBuild& build10 = kGameBuilds[0];
const GameBuild& build11 = kGameBuilds[1];

TEST(GameBuilds, NameTheTwoSupportedBuildsWithTheirSizeAndEntryPoint) {
    EXPECT_EQ(build10.id, "1.0");
    EXPECT_EQ(build10.name, "GTA III 1.0");
    EXPECT_EQ(build10.fileSize, 0x246000u);
    EXPECT_EQ(build10.entryPoint, 0x5C1E70u);
    EXPECT_EQ(build11.id, "1.1");
    EXPECT_EQ(build11.name, "GTA III 1.1");
    EXPECT_EQ(build11.fileSize, 0x245000u);
    EXPECT_EQ(build11.entryPoint, 0x5C2130u);
    for (const GameBuild& build : kGameBuilds)
        EXPECT_EQ(layoutForSize(build.fileSize), build.layout) << build.name;
}

TEST(Layouts, AreChosenByTheExactSizeOfTheBuild) {
    EXPECT_EQ(layoutForSize(0x246000), Layout::Size246000);
    EXPECT_EQ(layoutForSize(0x245000), Layout::Size245000);
    for (const std::uint64_t size : {0ull, 0x245FFFull, 0x246001ull, 0x244FFFull, 0x245001ull, 0x100246000ull}) {
        EXPECT_EQ(layoutForSize(size), std::nullopt) << size;
        EXPECT_EQ(buildWithSize(size), nullptr) << size;
    }
}

TEST(BuildRecognition, RecognisesBothBuildsByTheirSizeAndEntryPoint) {
    for (const GameBuild& build : kGameBuilds) {
        SCOPED_TRACE(build.name);
        const GameFile executable = makeSyntheticExecutable(build);
        const BuildRecognition recognition = recognizeBuild(executable.size(), testing::headOf(executable));
        ASSERT_TRUE(recognition.header);
        EXPECT_EQ(recognition.header->signatureOffset, testing::kSyntheticSignatureOffset);
        EXPECT_EQ(recognition.header->headersEnd, testing::kSyntheticHeadersEnd);
        EXPECT_EQ(recognition.header->imageBase, testing::kSyntheticImageBase);
        EXPECT_EQ(recognition.header->entryPoint(), build.entryPoint);
        ASSERT_TRUE(recognition.build);
        EXPECT_EQ(recognition.build->id, build.id);
        EXPECT_EQ(recognition.build->layout, build.layout);
    }
}

TEST(BuildRecognition, APeExecutableWithAnotherSizeOrEntryPointIsOfUnknownBuild) {
    const struct {
        const char* what;
        std::uint64_t fileSize;
        std::uint32_t entryPoint;
    } cases[] = {
        {"1.0 size, entry point one past", build10.fileSize, build10.entryPoint + 1},
        {"1.0 size, 1.1 entry point", build10.fileSize, build11.entryPoint},
        {"1.1 size, 1.0 entry point", build11.fileSize, build10.entryPoint},
        {"1.1 size, entry point at the image base", build11.fileSize, testing::kSyntheticImageBase},
        {"1.0 entry point, one byte longer", build10.fileSize + 1, build10.entryPoint},
        {"1.1 entry point, 4 KiB shorter", build11.fileSize - 0x1000, build11.entryPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameFile executable = testing::withPeHeader(GameFile(c.fileSize, 2), c.entryPoint);
        const BuildRecognition recognition = recognizeBuild(executable.size(), testing::headOf(executable));
        ASSERT_TRUE(recognition.header);
        EXPECT_EQ(recognition.header->entryPoint(), c.entryPoint);
        EXPECT_FALSE(recognition.build);
        EXPECT_FALSE(buildFor(c.fileSize, c.entryPoint));
    }
}

TEST(BuildRecognition, AnUnknownBuildOfASupportedSizeIsATypedFailure) {
    const GameFile other = testing::withPeHeader(GameFile(build11.fileSize, 2), build10.entryPoint);
    try {
        requireKnownBuild(other.size(), recognizeBuild(other.size(), testing::headOf(other)));
        ADD_FAILURE() << "taken for a known build";
    } catch (const UnknownBuildError& unknown) {
        EXPECT_EQ(unknown.sameSize().id, "1.1");
        EXPECT_EQ(unknown.entryPoint(), build10.entryPoint);
    }

    const GameFile notPe(build10.fileSize, 2);
    try {
        requireKnownBuild(notPe.size(), recognizeBuild(notPe.size(), testing::headOf(notPe)));
        ADD_FAILURE() << "taken for a known build";
    } catch (const UnknownBuildError& unknown) {
        EXPECT_EQ(unknown.sameSize().id, "1.0");
        EXPECT_EQ(unknown.entryPoint(), std::nullopt);
    }

    const GameFile known = makeSyntheticExecutable(build10);
    EXPECT_NO_THROW(requireKnownBuild(known.size(), recognizeBuild(known.size(), testing::headOf(known))));
}

class DamagedHeader : public ::testing::TestWithParam<HeaderDamage> {};

TEST_P(DamagedHeader, IsNotAPeExecutableOfAnyBuild) {
    for (const GameBuild& build : kGameBuilds) {
        SCOPED_TRACE(build.name);
        const GameFile executable = testing::damaged(makeSyntheticExecutable(build), GetParam());
        EXPECT_FALSE(readPeHeader(executable.bytes()));
        const BuildRecognition recognition = recognizeBuild(executable.size(), testing::headOf(executable));
        EXPECT_FALSE(recognition.header);
        EXPECT_FALSE(recognition.build);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedHeader, ::testing::ValuesIn(testing::kHeaderDamages),
                         [](const auto& info) { return std::string(testing::nameOf(info.param)); });

TEST(PoolSites, LieInFieldOrderWithinOneRangeOfUnder256BytesInBothLayouts) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        SCOPED_TRACE(::testing::PrintToString(layout));
        std::uint32_t previousEnd = 0;
        for (int number = 3; number <= 11; ++number) {
            const auto site = expectedSite(fieldByNumber(number), layout);
            ASSERT_TRUE(site) << number;
            EXPECT_GT(site->beforeOffset, previousEnd) << number;
            previousEnd = site->afterOffset;
        }
        const ByteRange range = poolSiteRange(layout);
        EXPECT_EQ(range.offset, fieldByNumber(3).offset(layout) - 1);
        EXPECT_EQ(range.offset + range.size, fieldByNumber(11).offset(layout) + 4 + 1);
        EXPECT_LT(range.size, 256u);
    }
}

// A few sites spelled out as the game's code has them: the signed byte push
// of the Vehicles pool, and the first and last 32-bit pushes.
TEST(PoolSites, StandAroundTheOperandsOfTheNinePoolPushes) {
    const struct {
        int field;
        Layout layout;
        std::uint32_t beforeOffset, afterOffset;
        SiteBytes expected;
    } rows[] = {
        {3, Layout::Size246000, 0xa177e, 0xa1783, {0x68, 0xE8}},
        {6, Layout::Size246000, 0xa17d5, 0xa17d7, {0x6A, 0xE8}},
        {6, Layout::Size245000, 0xa18c5, 0xa18c7, {0x6A, 0xE8}},
        {11, Layout::Size245000, 0xa1953, 0xa1958, {0x68, 0xE8}},
    };
    for (const auto& row : rows) {
        const auto site = expectedSite(fieldByNumber(row.field), row.layout);
        ASSERT_TRUE(site) << row.field;
        EXPECT_EQ(site->beforeOffset, row.beforeOffset) << row.field;
        EXPECT_EQ(site->afterOffset, row.afterOffset) << row.field;
        EXPECT_EQ(site->expected, row.expected) << row.field;
    }
    std::set<int> checked;
    for (const Field& field : kFields)
        if (expectedSite(field, Layout::Size246000)) checked.insert(field.number);
    EXPECT_EQ(checked, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(SiteChecks, AreOkForThePoolSizesAndNotCheckedElsewhereInBothBuilds) {
    for (const GameBuild& build : kGameBuilds) {
        const Bytes sites = testing::poolSiteBytes(makeSyntheticExecutable(build), build.layout);
        for (const Field& field : kFields) {
            SCOPED_TRACE(std::string(build.name) + ", field " + std::to_string(field.number));
            const SiteCheck check = checkSite(field, build.layout, sites);
            if (field.number >= 3 && field.number <= 11) {
                EXPECT_EQ(check.status, SiteStatus::Ok);
                EXPECT_EQ(check.found, check.expected);
                EXPECT_EQ(toHex(check.found), field.number == 6 ? "6ae8" : "68e8");
            } else {
                EXPECT_FALSE(expectedSite(field, build.layout));
                EXPECT_EQ(check.status, SiteStatus::NotChecked);
                EXPECT_EQ(checkSite(field, build.layout, SiteBytes{0x68, 0xE8}).status, SiteStatus::NotChecked);
            }
        }
    }
}

TEST(SiteChecks, ReportEachSingleChangedByteAsUnexpectedAtItsFieldOnly) {
    for (const GameBuild& build : kGameBuilds) {
        const GameFile executable = makeSyntheticExecutable(build);
        for (const PoolSizeSite& poolSite : kPoolSizeSites) {
            const Field& field = fieldByNumber(poolSite.field);
            const SiteExpectation site = *expectedSite(field, build.layout);
            for (const bool before : {true, false}) {
                SCOPED_TRACE(std::string(build.name) + ", field " + std::to_string(field.number) +
                             (before ? ", byte before" : ", byte after"));
                const std::uint32_t offset = before ? site.beforeOffset : site.afterOffset;
                const Bytes sites = testing::poolSiteBytes(testing::patched(executable, offset, {0x90}), build.layout);
                const SiteCheck check = checkSite(field, build.layout, sites);
                EXPECT_EQ(check.status, SiteStatus::Unexpected);
                EXPECT_EQ(check.expected, site.expected);
                const SiteBytes found = before ? SiteBytes{0x90, 0xE8} : SiteBytes{poolSite.pushOpcode, 0x90};
                EXPECT_EQ(check.found, found);
                for (const PoolSizeSite& other : kPoolSizeSites) {
                    if (other.field == field.number) continue;
                    EXPECT_EQ(checkSite(fieldByNumber(other.field), build.layout, sites).status, SiteStatus::Ok)
                        << other.field;
                }
            }
        }
    }
}

TEST(SiteChecks, ShowTheBytesBeforeThenAfterInLowerCaseHex) {
    EXPECT_EQ(toHex(SiteBytes{0x68, 0x90}), "6890");
    EXPECT_EQ(toHex(SiteBytes{0x00, 0xAF}), "00af");
    const SiteCheck check = checkSite(fieldByNumber(6), Layout::Size246000, SiteBytes{0x68, 0xE8});
    EXPECT_EQ(check.status, SiteStatus::Unexpected);
    EXPECT_EQ(toHex(check.found), "68e8");
    EXPECT_EQ(toHex(check.expected), "6ae8");
}

TEST(SiteChecks, RefuseSiteBytesOfAnotherCountThanTheRange) {
    const std::uint32_t size = poolSiteRange(Layout::Size245000).size;
    for (const std::uint32_t wrong : {0u, size - 1, size + 1})
        EXPECT_THROW(checkSite(fieldByNumber(3), Layout::Size245000, Bytes(wrong)), std::invalid_argument) << wrong;
}

} // namespace
} // namespace quelltide
