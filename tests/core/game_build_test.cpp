/*
 * Covers how a game executable is identified and how its values are judged before a change.
 * readPeHeader takes the entry point from the head of the file, and recognizeBuild combines it
 * with the file size to name a build and so a layout. With that layout, checkSite compares the
 * instruction bytes around the pool size operands with the expected ones, while valueProblem
 * judges a new text by its field alone. Most inputs are synthetic executables, changed in one
 * place at a time so that a failure points to its cause.
 */
#include "core/game_build.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "tests/support/game_file.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::HeaderDamage;
using testing::makeSyntheticExecutable;

// The order in kGameBuilds matters here: these two names are bound by index, and the first test
// checks that the entries are the ones meant.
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
    // The layout is stored with the build and also derived from the size, so the two sources must
    // agree.
    for (const GameBuild& build : kGameBuilds)
        EXPECT_EQ(layoutForSize(build.fileSize), build.layout) << build.name;
}

TEST(BuildRecognition, RecognisesBothBuildsByTheirSizeAndEntryPoint) {
    for (const GameBuild& build : kGameBuilds) {
        SCOPED_TRACE(build.name);
        const Bytes executable = makeSyntheticExecutable(build);
        // The size is passed on its own because the head does not reveal it. Recognition thus
        // needs no more of the file than its first bytes.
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
        const Bytes executable = testing::withPeHeader(testing::makeRandomContent(c.fileSize, 2), c.entryPoint);
        const BuildRecognition recognition = recognizeBuild(executable.size(), testing::headOf(executable));
        ASSERT_TRUE(recognition.header);
        EXPECT_EQ(recognition.header->entryPoint(), c.entryPoint);
        EXPECT_FALSE(recognition.build);
        // buildFor gets the bare numbers and must give the same answer as the way through the
        // header.
        EXPECT_FALSE(buildFor(c.fileSize, c.entryPoint));
    }
}

class DamagedHeader : public ::testing::TestWithParam<HeaderDamage> {};

// With no readable header there is no entry point to compare, so the build stays empty as well.
// The whole file and its head alone are both refused.
TEST_P(DamagedHeader, IsNotAPeExecutableOfAnyBuild) {
    for (const GameBuild& build : kGameBuilds) {
        SCOPED_TRACE(build.name);
        const Bytes executable = testing::damaged(makeSyntheticExecutable(build), GetParam());
        EXPECT_FALSE(readPeHeader(executable));
        const BuildRecognition recognition = recognizeBuild(executable.size(), testing::headOf(executable));
        EXPECT_FALSE(recognition.header);
        EXPECT_FALSE(recognition.build);
    }
}

// The kinds come from the shared list, so a kind added there is tested here without further work.
// GoogleTest needs the generated names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedHeader, ::testing::ValuesIn(testing::kHeaderDamages),
                         [](const auto& info) { return std::string(testing::nameOf(info.param)); });

TEST(PeHeader, IsRefusedWhenCutAnywhereBeforeItsEndAndReadWhenItEndsTheFile) {
    const Bytes executable = makeSyntheticExecutable(build11);
    // Each length short of the end is tried, so a missing bounds check on any header field would
    // show up. The exact length must then succeed, which rules out a limit that is one byte too
    // strict.
    for (std::uint32_t size = 0; size < testing::kSyntheticHeadersEnd; ++size)
        EXPECT_FALSE(readPeHeader(Bytes(executable.begin(), executable.begin() + size))) << size;
    const auto header = readPeHeader(Bytes(executable.begin(), executable.begin() + testing::kSyntheticHeadersEnd));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->entryPoint(), build11.entryPoint);
}

TEST(PeHeader, IsReadTheSameWhateverFollowsItOrLiesBetweenTheDosHeaderAndTheSignature) {
    const Bytes executable = makeSyntheticExecutable(build10);
    const auto expected = readPeHeader(testing::headOf(executable));
    ASSERT_TRUE(expected);
    Bytes changed = testing::headOf(executable);
    // The DOS header ends at 0x40 and holds the signature offset at 0x3C, so it stays intact. The
    // xor with 0xFF changes each byte it touches, including those right after the optional header,
    // where the section table would be.
    for (std::size_t i = 0x40; i < changed.size(); ++i)
        if (i < testing::kSyntheticSignatureOffset || i >= testing::kSyntheticHeadersEnd) changed[i] ^= 0xFF;
    for (const Bytes& head : {changed, executable}) {
        const auto header = readPeHeader(head);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->signatureOffset, expected->signatureOffset);
        EXPECT_EQ(header->headersEnd, expected->headersEnd);
        EXPECT_EQ(header->entryPoint(), expected->entryPoint());
    }
}

// The reader looks at kPeHeadSize bytes only, so it gives the same answer
// however much of the file a caller read.
TEST(PeHeader, MustEndWithinTheHeadEvenWhenMoreIsGiven) {
    const Bytes executable = makeSyntheticExecutable(build10);
    // The signature takes 4 bytes and the file header 20, hence 24; the optional header follows.
    // At this offset the headers end exactly at kPeHeadSize.
    const std::uint32_t lastFittingSignature = kPeHeadSize - 24 - testing::kSyntheticOptionalHeaderSize;
    for (const std::uint32_t signature : {lastFittingSignature, lastFittingSignature + 1}) {
        SCOPED_TRACE(signature);
        Bytes moved = testing::withLittleEndian(executable, 0x3C, signature, 4);
        // Moves the headers to where the changed field at 0x3C now points. One offset further all
        // their bytes are still in the file, but the last one lies outside the head.
        std::copy(executable.begin() + testing::kSyntheticSignatureOffset,
                  executable.begin() + testing::kSyntheticHeadersEnd, moved.begin() + signature);
        const bool fits = signature == lastFittingSignature;
        EXPECT_EQ(readPeHeader(moved).has_value(), fits);
        EXPECT_EQ(readPeHeader(testing::headOf(moved)).has_value(), fits);
        if (fits) {
            EXPECT_EQ(readPeHeader(moved)->headersEnd, kPeHeadSize);
        }
    }
}

TEST(PeHeader, EntryPointMayReachTheLastAddressButNotPassIt) {
    const std::uint32_t imageBaseField = testing::kSyntheticOptionalHeaderOffset + 28;
    const std::uint32_t entryField = testing::kSyntheticOptionalHeaderOffset + 16;
    // 0xFFC00000 + 0x003FFFFF is 0xFFFFFFFF, the last 32-bit address. One more would wrap to 0,
    // and an entry field of 0xFFFFFFFF would wrap to 0xFFBFFFFF, which looks like an ordinary
    // address; so the sum must be checked for overflow.
    const Bytes executable = testing::withLittleEndian(makeSyntheticExecutable(build10), imageBaseField, 0xFFC00000, 4);
    const auto last = readPeHeader(testing::withLittleEndian(executable, entryField, 0x003FFFFF, 4));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->entryPoint(), 0xFFFFFFFFu);
    EXPECT_FALSE(readPeHeader(testing::withLittleEndian(executable, entryField, 0x00400000, 4)));
    EXPECT_FALSE(readPeHeader(testing::withLittleEndian(executable, entryField, 0xFFFFFFFF, 4)));
}

TEST(PoolSites, LieInFieldOrderWithinOneRangeOfUnder256BytesInBothLayouts) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        SCOPED_TRACE(::testing::PrintToString(layout));
        std::uint32_t previousEnd = 0;
        for (int number = 3; number <= 11; ++number) {
            const auto site = expectedSite(fieldByNumber(number), layout);
            ASSERT_TRUE(site) << number;
            // Strictly greater, so two neighbouring sites do not share a byte.
            EXPECT_GT(site->beforeOffset, previousEnd) << number;
            previousEnd = site->afterOffset;
        }
        const ByteRange range = poolSiteRange(layout);
        EXPECT_EQ(range.offset, fieldByNumber(3).offset(layout) - 1);
        // The range runs from the byte before field 3 to the byte after the four-byte operand of
        // field 11. With seven steps of 29 and one of 26 between the fields, that makes 229 + 6 =
        // 235 bytes.
        EXPECT_EQ(range.offset + range.size, fieldByNumber(11).offset(layout) + 4 + 1);
        EXPECT_LT(range.size, 256u);
    }
}

TEST(PoolSites, ExpectAPushBeforeAndACallAfterTheOperand) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        for (const PoolSizeSite& poolSite : kPoolSizeSites) {
            const Field& field = fieldByNumber(poolSite.field);
            const auto site = expectedSite(field, layout);
            ASSERT_TRUE(site);
            EXPECT_EQ(site->beforeOffset, field.offset(layout) - 1);
            EXPECT_EQ(site->afterOffset, field.offset(layout) + field.writeWidth);
            // 0x6A pushes a signed byte and 0x68 a 32-bit value, while 0xE8 is a near call. The
            // opcode thus has to match the width of the operand that follows it.
            EXPECT_EQ(site->expected.before, field.number == 6 ? 0x6A : 0x68) << field.number;
            EXPECT_EQ(site->expected.after, 0xE8);
        }
    }
    // The loops above walk the table itself and would not notice a missing entry, so the set of
    // its fields is compared separately.
    std::set<int> checked;
    for (const PoolSizeSite& poolSite : kPoolSizeSites)
        checked.insert(poolSite.field);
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
                // A field without an expected site stays unchecked even when the bytes would suit
                // a pool size.
                EXPECT_EQ(checkSite(field, build.layout, SiteBytes{0x68, 0xE8}).status, SiteStatus::NotChecked);
            }
        }
    }
}

TEST(SiteChecks, ReportEachSingleChangedByteAsUnexpectedAtItsFieldOnly) {
    for (const GameBuild& build : kGameBuilds) {
        const Bytes executable = makeSyntheticExecutable(build);
        for (const PoolSizeSite& poolSite : kPoolSizeSites) {
            const Field& field = fieldByNumber(poolSite.field);
            // The optional can be dereferenced here because the field comes from the table of
            // sites.
            const SiteExpectation site = *expectedSite(field, build.layout);
            for (const bool before : {true, false}) {
                SCOPED_TRACE(std::string(build.name) + ", field " + std::to_string(field.number) +
                             (before ? ", byte before" : ", byte after"));
                const std::uint32_t offset = before ? site.beforeOffset : site.afterOffset;
                // 0x90 differs from all the expected bytes (0x68, 0x6A and 0xE8), so the patch is
                // a real change at either side of any operand.
                const Bytes sites = testing::poolSiteBytes(testing::patched(executable, offset, {0x90}), build.layout);
                const SiteCheck check = checkSite(field, build.layout, sites);
                EXPECT_EQ(check.status, SiteStatus::Unexpected);
                EXPECT_EQ(check.expected, site.expected);
                const SiteBytes found = before ? SiteBytes{0x90, 0xE8} : SiteBytes{poolSite.pushOpcode, 0x90};
                EXPECT_EQ(check.found, found);
                // The other fields must stay Ok, which shows that each one finds its own two bytes
                // within the shared range.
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
    // The pair 68e8 is right for the other pools but not for field 6, whose operand is a single
    // byte: the expectation belongs to the field.
    const SiteCheck check = checkSite(fieldByNumber(6), Layout::Size246000, SiteBytes{0x68, 0xE8});
    EXPECT_EQ(check.status, SiteStatus::Unexpected);
    EXPECT_EQ(toHex(check.found), "68e8");
    EXPECT_EQ(toHex(check.expected), "6ae8");
}

TEST(SiteChecks, RefuseSiteBytesOfAnotherCountThanTheRange) {
    const std::uint32_t size = poolSiteRange(Layout::Size245000).size;
    // Sites are found by their distance from the start of the range, so a wrong count is refused
    // with an exception and not reported as an unexpected site.
    for (const std::uint32_t wrong : {0u, size - 1, size + 1})
        EXPECT_THROW(checkSite(fieldByNumber(3), Layout::Size245000, Bytes(wrong)), std::invalid_argument) << wrong;
}

TEST(ValueRules, HoldAtTheEdgesOfEachKindOfField) {
    // Field 6 ends at 127 because the byte is sign-extended when pushed: 128 would arrive as -128.
    // $FFFFFFFF is read as -1 and so fails the lower limit of a pool. Fields 12 and 13 take 0 to
    // 255. A value that breaks a rule can still be converted, as 300 for field 6 is by planWrites,
    // so these limits are a check of their own.
    const struct {
        int field;
        const char* text;
        bool allowed;
    } cases[] = {
        // Vehicles, pushed as a signed byte.
        {6, "0", false},
        {6, "1", true},
        {6, "127", true},
        {6, "$7F", true},
        {6, "128", false},
        {6, "255", false},
        {6, "256", false},
        {6, "-1", false},
        // The other pools, pushed as 32 bits.
        {3, "0", false},
        {3, "1", true},
        {3, "-1", false},
        {3, "2147483647", true},
        {3, "$FFFFFFFF", false},
        {5, "128", true},
        {11, "256", true},
        {11, "-2147483648", false},
        // The other 1-byte fields.
        {12, "0", true},
        {12, "255", true},
        {12, "256", false},
        {12, "-1", false},
        {13, "127", true},
        {13, "128", true},
        {13, "-128", false},
        // No rule is known for these.
        {1, "-1", true},
        {2, "0", true},
        {14, "-2147483648", true},
        {17, "0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueProblem(fieldByNumber(c.field), c.text).has_value(), !c.allowed)
            << "field " << c.field << ", " << c.text;
    // The lower limit holds for each pool, including those without a row of their own above.
    for (const PoolSizeSite& poolSite : kPoolSizeSites) {
        EXPECT_TRUE(valueProblem(fieldByNumber(poolSite.field), "0")) << poolSite.field;
        EXPECT_FALSE(valueProblem(fieldByNumber(poolSite.field), "1")) << poolSite.field;
    }
}

TEST(ValueRules, ANameMayFillItsWriteWidthButNotPassIt) {
    for (const Field& field : kFields) {
        if (field.kind != FieldKind::Name) continue;
        EXPECT_FALSE(valueProblem(field, "")) << field.number;
        // A full slot is allowed although no terminating zero fits, as with field 18, whose
        // default text fills all its 16 bytes. The limit is the write width: field 25 takes 14
        // bytes, not the 16 it reads.
        EXPECT_FALSE(valueProblem(field, std::string(field.writeWidth, 'A'))) << field.number;
        EXPECT_TRUE(valueProblem(field, std::string(field.writeWidth + 1u, 'A'))) << field.number;
    }
}

TEST(ValueRules, NameTheFieldTheValueAndWhy) {
    EXPECT_EQ(valueProblem(fieldByNumber(6), "200"),
              "field 6 (Vehicles): 200 is outside 1 to 127; the game reads a push imm8 as signed");
    // The message shows the number as it was understood, not the text as typed, so $FFFFFFFF
    // appears as -1.
    EXPECT_EQ(valueProblem(fieldByNumber(3), "$FFFFFFFF"),
              "field 3 (PtrNode): -1 is below 1; a pool needs at least one slot");
    EXPECT_EQ(valueProblem(fieldByNumber(13), "256"),
              "field 13 (Adding Unknown Limits): 256 is outside 0 to 255; a 1-byte field keeps only the low 8 bits");
    EXPECT_EQ(valueProblem(fieldByNumber(25), "DATA\\GTA3.DAT.X"),
              "field 25 (GTA3.DAT): 15 bytes do not fit its 14-byte slot");
}

TEST(ValueRules, LetTheConversionErrorOfANonIntegerThrough) {
    // Field 1 has no range rule, yet its text is still converted. Callers must therefore expect a
    // ConvertError as well as a returned message.
    for (const int field : {1, 6, 12})
        EXPECT_THROW(valueProblem(fieldByNumber(field), "12a"), ConvertError) << field;
    EXPECT_FALSE(valueProblem(fieldByNumber(38), "12a"));
}

} // namespace
} // namespace quelltide
