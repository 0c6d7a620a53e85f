/*
 * Pins down which typed texts valueProblem accepts for a field. An empty result means the text is
 * accepted; otherwise the problem gives the value, its range and a reason, or the length of a name
 * that is too long. Text that an integer field cannot convert is not reported as a problem but
 * leaves as a ConvertError.
 */
#include "core/executable/value_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/executable/failures.h"
#include "core/executable/game_builds.h"

namespace quelltide {
namespace {

TEST(ValueRules, HoldAtTheEdgesOfEachKindOfField) {
    const struct {
        int field;
        const char* text;
        bool allowed;
    } cases[] = {
        // Vehicles: the 19 the game adds when it starts, up to a signed byte.
        {6, "0", false},
        {6, "1", false},
        {6, "18", false},
        {6, "19", true},
        {6, "$13", true},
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
    // Covers the whole table of pool sizes, so a pool added there without a rule fails here. 19 is
    // the vehicle minimum and lies above the minimum of 1 seen for other pools, so one number
    // suits them all.
    for (const PoolSizeSite& poolSite : kPoolSizeSites) {
        EXPECT_TRUE(valueProblem(fieldByNumber(poolSite.field), "0")) << poolSite.field;
        EXPECT_FALSE(valueProblem(fieldByNumber(poolSite.field), "19")) << poolSite.field;
    }
}

TEST(ValueRules, ANameMayFillItsWriteWidthButNotPassIt) {
    for (const Field& field : kFields) {
        if (field.kind != FieldKind::Name) continue;
        EXPECT_FALSE(valueProblem(field, "")) << field.number;
        // A name of exactly the write width passes, so no byte is held back for a terminating
        // zero.
        EXPECT_FALSE(valueProblem(field, std::string(field.writeWidth, 'A'))) << field.number;
        EXPECT_TRUE(valueProblem(field, std::string(field.writeWidth + 1u, 'A'))) << field.number;
    }
}

TEST(ValueRules, GiveTheValueTheRangeAndWhy) {
    // 200 fits in a byte, but read as signed it would be 200 - 256 = -56, so the limit is 127 and
    // not 255.
    const auto vehicles = valueProblem(fieldByNumber(6), "200");
    ASSERT_TRUE(vehicles);
    EXPECT_EQ(vehicles->kind, ValueProblem::Kind::OutOfRange);
    EXPECT_EQ(vehicles->value, 200);
    EXPECT_EQ(vehicles->min, 19);
    EXPECT_EQ(vehicles->max, 127);
    EXPECT_EQ(vehicles->reason, "the game reads a push imm8 as signed");
    // Each end has its reason.
    const auto fewVehicles = valueProblem(fieldByNumber(6), "10");
    ASSERT_TRUE(fewVehicles);
    EXPECT_EQ(fewVehicles->value, 10);
    // 13 + 6 = 19, the minimum expected above.
    EXPECT_EQ(fewVehicles->reason, "the game adds 13 trains and 6 planes when it starts");

    // The hexadecimal text gives the 32 bits themselves, so $FFFFFFFF is -1. It is refused for
    // being below 1, not for being above the maximum.
    const auto pool = valueProblem(fieldByNumber(3), "$FFFFFFFF");
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->value, -1);
    EXPECT_EQ(pool->min, 1);
    EXPECT_EQ(pool->max, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(pool->reason, "a pool needs at least one slot");

    // 256 is 0x100, whose low 8 bits are 0, so the field would silently keep 0.
    const auto oneByte = valueProblem(fieldByNumber(13), "256");
    ASSERT_TRUE(oneByte);
    EXPECT_EQ(oneByte->min, 0);
    EXPECT_EQ(oneByte->max, 255);
    EXPECT_EQ(oneByte->reason, "a 1-byte field keeps only the low 8 bits");

    // The doubled backslash is one character in the string: 4 + 1 + 8 for DATA, the backslash and
    // GTA3.DAT, then 2 for .X, makes 15.
    const auto name = valueProblem(fieldByNumber(25), "DATA\\GTA3.DAT.X");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, ValueProblem::Kind::TooLong);
    EXPECT_EQ(name->length, 15u);
}

TEST(ValueRules, LetTheConversionErrorOfANonIntegerThrough) {
    // Field 1 has no range rule in the cases above, yet it throws too: the text is converted even
    // where any integer would do.
    for (const int field : {1, 6, 12})
        EXPECT_THROW(valueProblem(fieldByNumber(field), "12a"), ConvertError) << field;
    EXPECT_FALSE(valueProblem(fieldByNumber(38), "12a"));
}

} // namespace
} // namespace quelltide
