// The values of a line as sscanf reads them for the game's loaders.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/map/line_values.h"

namespace quelltide {
namespace {

TEST(LineValues, IntegersTakeASignAndDigitsAndStopAtAnyOtherByte) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
        const char* rest;
    } cases[] = {
        {"12", 12, ""},
        {"  +12 x", 12, " x"},
        {"012", 12, ""},
        {"-7", -7, ""},
        {"12x", 12, "x"},
        {"1.5", 1, ".5"},
        {"x1", {}, "x1"},
        {"-", {}, "-"},
        {"", {}, ""},
        {"   ", {}, ""},
        {"2147483647", 2147483647, ""},
        // Digits past 32 bits wrap around, as the game's C library keeps them.
        {"4294967301", 5, ""},
        {"2147483648", std::numeric_limits<std::int32_t>::min(), ""},
        {"-4294967295", 1, ""},
    };
    for (const auto& c : cases) {
        LineValues values(c.text);
        EXPECT_EQ(values.integer(), c.value) << c.text;
        EXPECT_EQ(values.count(), c.value ? 1 : 0) << c.text;
        if (c.value) {
            EXPECT_EQ(values.rest(), c.rest) << c.text;
        }
    }
}

TEST(LineValues, NumbersAreThirtyTwoBitFloatsOfDigitsWithOnePointAndAnExponent) {
    const struct {
        const char* text;
        std::optional<float> value;
        const char* rest;
    } cases[] = {
        {"1.5", 1.5f, ""},    {"-.5", -0.5f, ""},    {"+2.", 2.0f, ""},         {"1e3", 1000.0f, ""},
        {"1E-1x", 0.1f, "x"}, {"1e", 1.0f, "e"},     {"1e+", 1.0f, "e+"},       {".", {}, "."},
        {"-x", {}, "-x"},     {"1.2.3", 1.2f, ".3"}, {"300.00001", 300.0f, ""}, {"300.0001", 300.0001f, ""},
        {"inf", {}, "inf"},   {"0x10", 0.0f, "x10"},
    };
    for (const auto& c : cases) {
        LineValues values(c.text);
        EXPECT_EQ(values.number(), c.value) << c.text;
        if (c.value) {
            EXPECT_EQ(values.rest(), c.rest) << c.text;
        }
    }
    EXPECT_FALSE(LineValues("300.00001").number() > 300.0f) << "no big building: a float cannot tell it from 300";
    EXPECT_TRUE(LineValues("300.0001").number() > 300.0f);
    EXPECT_EQ(LineValues("1e39").number(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(LineValues("-1e39").number(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(LineValues("1e-50").number(), 0.0f);
}

TEST(LineValues, WordsRunToABlankAndHexTakesAPrefix) {
    LineValues values("  box,1 ff 0x1F -10 zz");
    EXPECT_EQ(values.word(), "box,1");
    EXPECT_EQ(values.hex(), 0xFFu);
    EXPECT_EQ(values.hex(), 0x1Fu);
    EXPECT_EQ(values.hex(), 0xFFFFFFF0u);
    EXPECT_EQ(values.hex(), std::nullopt);
    EXPECT_EQ(values.count(), 4);
}

TEST(LineValues, NothingIsReadAfterAConversionFails) {
    // "%d %s %s %d" over a line whose first value is no number gives nothing.
    LineValues values("box 12 txd 1");
    EXPECT_EQ(values.integer(), std::nullopt);
    EXPECT_EQ(values.word(), std::nullopt);
    EXPECT_EQ(values.count(), 0);
    // A value takes what it can: "12x box" is 12, then the word x.
    LineValues shifted("12x box txd 1");
    EXPECT_EQ(shifted.integer(), 12);
    EXPECT_EQ(shifted.word(), "x");
    EXPECT_EQ(shifted.word(), "box");
    EXPECT_EQ(shifted.integer(), std::nullopt);
    EXPECT_EQ(shifted.count(), 3);
    EXPECT_EQ(scannedCount("a 1 2.5 ff", "sdfx"), 4);
    EXPECT_EQ(scannedCount("a b 2.5", "sdf"), 1);
}

} // namespace
} // namespace quelltide
