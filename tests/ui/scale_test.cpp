/*
 * Checks when formScale enlarges the form, by which ratio, and how a Scale rounds lengths.
 */
#include "ui/scale.h"

#include <gtest/gtest.h>

namespace quelltide::ui {
namespace {

TEST(FormScale, GrowsOnlyWhenTheScaledFontIsNotTheDesignedHeight) {
    int measured = 0;
    const auto textHeight = [&](int fontHeight) {
        measured = fontHeight;
        return fontHeight + fontHeight / 6 + 1; // 11 px -> 13, 14 px -> 17
    };
    EXPECT_EQ(formScale(96, 11, 13, textHeight), (Scale{1, 1}));
    EXPECT_EQ(measured, 0) << "nothing measured at 96 pixels per inch";
    // 11 * 120 / 96 is 13.75, rounded to 14, whose text is 17 high against the designed 13.
    EXPECT_EQ(formScale(120, 11, 13, textHeight), (Scale{17, 13}));
    EXPECT_EQ(measured, 14) << "the base font scaled by 120/96 first";
    EXPECT_EQ(formScale(100, 11, 13, textHeight), (Scale{1, 1})) << "11 px stays 11 px, whose text is 13 high";

    const Scale scale{17, 13};
    // 566 * 17 / 13 is 740.15, rounded to 740.
    EXPECT_EQ(scale(566), 740);
    EXPECT_EQ(scale(13), 17);
    EXPECT_EQ(scale(0), 0);
}

} // namespace
} // namespace quelltide::ui
