/*
 * Checks valueProblem, which returns a message for a value a field cannot take and nothing for one
 * it can. The first tests try the edges of number ranges and name widths, the later ones the exact
 * wording and the ConvertError for text that is no integer. Fields are looked up by number, and a
 * leading $ marks hexadecimal.
 */
#include "core/value_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "core/game_builds.h"

namespace quelltide {
namespace {

TEST(ValueRules, HoldAtTheEdgesOfEachKindOfField) {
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
    // Field 6 ends at 127 because a signed byte reads 128 as -128; "$7F" is the same 127 in
    // hexadecimal and passes.
    for (const auto& c : cases)
        EXPECT_EQ(valueProblem(fieldByNumber(c.field), c.text).has_value(), !c.allowed)
            << "field " << c.field << ", " << c.text;
    // Every listed pool must refuse 0 slots and take 1, so a pool added to the table is covered
    // too.
    for (const PoolSizeSite& poolSite : kPoolSizeSites) {
        EXPECT_TRUE(valueProblem(fieldByNumber(poolSite.field), "0")) << poolSite.field;
        EXPECT_FALSE(valueProblem(fieldByNumber(poolSite.field), "1")) << poolSite.field;
    }
}

TEST(ValueRules, ANameMayFillItsWriteWidthButNotPassIt) {
    for (const Field& field : kFields) {
        if (field.kind != FieldKind::Name) continue;
        EXPECT_FALSE(valueProblem(field, "")) << field.number;
        // A name may use the full width with no byte left over; one byte more is refused, and an
        // empty name is allowed.
        EXPECT_FALSE(valueProblem(field, std::string(field.writeWidth, 'A'))) << field.number;
        EXPECT_TRUE(valueProblem(field, std::string(field.writeWidth + 1u, 'A'))) << field.number;
    }
}

TEST(ValueRules, NameTheFieldTheValueAndWhy) {
    EXPECT_EQ(valueProblem(fieldByNumber(6), "200"),
              "field 6 (Vehicles): 200 is outside 1 to 127; the game reads a push imm8 as signed");
    // $FFFFFFFF is read as a signed 32-bit number, so the message speaks of -1.
    EXPECT_EQ(valueProblem(fieldByNumber(3), "$FFFFFFFF"),
              "field 3 (PtrNode): -1 is below 1; a pool needs at least one slot");
    EXPECT_EQ(valueProblem(fieldByNumber(13), "256"),
              "field 13 (Adding Unknown Limits): 256 is outside 0 to 255; a 1-byte field keeps only the low 8 bits");
    // The text is counted in bytes: 4 + 1 + 4 + 1 + 3 + 1 + 1 = 15, one more than the slot has.
    EXPECT_EQ(valueProblem(fieldByNumber(25), "DATA\\GTA3.DAT.X"),
              "field 25 (GTA3.DAT): 15 bytes do not fit its 14-byte slot");
}

TEST(ValueRules, LetTheConversionErrorOfANonIntegerThrough) {
    // Field 1 has no range rule, yet its text must still be an integer. Field 38 below takes the
    // same text without converting it.
    for (const int field : {1, 6, 12})
        EXPECT_THROW(valueProblem(fieldByNumber(field), "12a"), ConvertError) << field;
    EXPECT_FALSE(valueProblem(fieldByNumber(38), "12a"));
}

} // namespace
} // namespace quelltide
