/*
 * Pins down the constant table of fields that the rest of the program reads and writes by:
 * numbering, kinds, widths, offsets in the two layouts, and default texts. Most tests walk the
 * whole table and name the exceptions by field number, so an edited entry fails unless its
 * exception is listed here too. The last test covers the step before the table is used, choosing
 * the layout from the file size.
 */
#include "core/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace quelltide {
namespace {

TEST(FieldTable, NumbersRunOneToThirtyEightInOrder) {
    for (int n = 1; n <= kFieldCount; ++n) {
        EXPECT_EQ(kFields[static_cast<std::size_t>(n - 1)].number, n);
        // Comparing addresses shows that the lookup returns the table entry itself and not a copy.
        EXPECT_EQ(&fieldByNumber(n), &kFields[static_cast<std::size_t>(n - 1)]);
    }
    EXPECT_THROW(fieldByNumber(0), std::out_of_range);
    EXPECT_THROW(fieldByNumber(39), std::out_of_range);
}

TEST(FieldTable, LimitsAreFieldsOneToSeventeenAndNamesTheRest) {
    for (const Field& field : kFields) {
        EXPECT_EQ(field.group(), field.number <= 17 ? FieldGroup::Limits : FieldGroup::Names) << field.number;
        const bool oneByte = field.number == 6 || field.number == 12 || field.number == 13;
        if (field.number <= 17) {
            EXPECT_EQ(field.kind, oneByte ? FieldKind::Int8 : FieldKind::Int32) << field.number;
        }
    }
}

TEST(FieldTable, WidthsFollowTheKindWithTheFourNamedExceptions) {
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        switch (field.kind) {
        case FieldKind::Int32:
            EXPECT_EQ(field.readWidth, 4);
            EXPECT_EQ(field.writeWidth, 4);
            break;
        case FieldKind::Int8:
            EXPECT_EQ(field.readWidth, 1);
            EXPECT_EQ(field.writeWidth, 1);
            break;
        case FieldKind::Name: {
            const int read = field.number == 23 ? 12 : field.number == 28 ? 10 : 16;
            // Fields 25 and 27 are read as 16 bytes but written as 14, so the two widths must not
            // be swapped for one another.
            const int write = field.number == 25 || field.number == 27 ? 14 : read;
            EXPECT_EQ(field.readWidth, read);
            EXPECT_EQ(field.writeWidth, write);
            break;
        }
        }
    }
}

TEST(FieldTable, OnlyFieldsOneTwoAndTwentySevenShareAnOffsetAcrossLayouts) {
    for (const Field& field : kFields) {
        const bool shared = field.number == 1 || field.number == 2 || field.number == 27;
        EXPECT_EQ(field.offset246000 == field.offset245000, shared) << field.number;
    }
}

TEST(FieldTable, FieldsNeverOverlapAndLieInsideBothBuilds) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
        for (const Field& field : kFields) {
            const std::uint32_t begin = field.offset(layout);
            // The wider of the two widths counts, so the two bytes that fields 25 and 27 read
            // beyond what they write may not belong to a neighbour either.
            const std::uint32_t end = begin + std::max(field.readWidth, field.writeWidth);
            EXPECT_LE(end, kSizeOf245000Build) << field.number;
            ranges.emplace_back(begin, end);
        }
        std::sort(ranges.begin(), ranges.end());
        // After sorting, comparing neighbours is enough to rule out an overlap of any pair. Ranges
        // may touch.
        for (std::size_t i = 1; i < ranges.size(); ++i)
            EXPECT_LE(ranges[i - 1].second, ranges[i].first);
    }
}

// Cross-checks the transcribed offsets: the pool limits and the radio names
// stand at regular steps in both builds.
TEST(FieldTable, PoolLimitsAndRadioNamesLieAtTheirRegularSpacing) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        for (int n = 4; n <= 11; ++n) {
            const auto step = fieldByNumber(n).offset(layout) - fieldByNumber(n - 1).offset(layout);
            // Field 6 has a one-byte operand where the others have four, so the step from 6 to 7
            // is three bytes shorter: 29 - 3 = 26.
            EXPECT_EQ(step, n == 7 ? 26u : 29u) << n;
        }
        // The order in the file, not by number: field 29 lies last, after 37.
        const int radioOrder[] = {30, 31, 32, 33, 34, 35, 36, 37, 29};
        for (int i = 1; i < 9; ++i)
            EXPECT_EQ(fieldByNumber(radioOrder[i]).offset(layout) - fieldByNumber(radioOrder[i - 1]).offset(layout),
                      25u);
    }
}

TEST(FieldTable, DefaultTextsThatFillTheirSlotAreExactlyTheThreeKnownOnes) {
    std::set<int> filling;
    // Such a text leaves no room for a terminating zero: "MODELS/FONTS.TXD" has 16 characters in a
    // 16-byte slot.
    for (const Field& field : kFields)
        if (field.kind == FieldKind::Name && field.defaultText.size() >= field.writeWidth) filling.insert(field.number);
    EXPECT_EQ(filling, (std::set<int>{18, 24, 28}));
}

TEST(FieldTable, KeepsTheExactTextsOfItsCaptionsAndDefaults) {
    EXPECT_EQ(fieldByNumber(21).defaultText, "models\\txd.dir");
    EXPECT_EQ(fieldByNumber(18).defaultText, "MODELS/FONTS.TXD");
    // The caption says CFG and the default text DAT. Both are fixed as they stand, so neither may
    // be adapted to the other.
    EXPECT_EQ(fieldByNumber(26).groupCaption, " HANDLING.CFG ");
    EXPECT_EQ(fieldByNumber(26).defaultText, "HANDLING.DAT");
    for (const Field& field : kFields) {
        EXPECT_EQ(field.groupCaption.front(), ' ');
        EXPECT_EQ(field.groupCaption.back(), ' ');
    }
}

TEST(Layouts, AreChosenByTheExactSizeOfTheBuild) {
    EXPECT_EQ(layoutForSize(0x246000), Layout::Size246000);
    EXPECT_EQ(layoutForSize(0x245000), Layout::Size245000);
    // The last size has the low 32 bits of 0x246000, so a size narrowed to 32 bits would wrongly
    // match.
    for (const std::uint64_t size : {0ull, 0x245FFFull, 0x246001ull, 0x244FFFull, 0x245001ull, 0x100246000ull})
        EXPECT_EQ(layoutForSize(size), std::nullopt) << size;
}

} // namespace
} // namespace quelltide
