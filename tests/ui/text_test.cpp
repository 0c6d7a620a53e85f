/*
 * Checks the conversion between a field's bytes and the wide text of its edit box, in both
 * directions.
 */
#include "ui/text.h"

#include <gtest/gtest.h>

namespace quelltide::ui {
namespace {

TEST(FieldText, EveryByteSurvivesTheTripThroughTheEditBox) {
    std::string all;
    // Zero is left out, as it would end the text in an edit box.
    for (int value = 1; value < 256; ++value)
        all.push_back(static_cast<char>(value));
    const std::wstring shown = fieldTextToWide(all);
    EXPECT_EQ(shown.size(), all.size()) << "one character per byte";
    EXPECT_EQ(wideToFieldText(shown), all);
}

TEST(FieldText, ShowsBytesThroughWindows1251) {
    EXPECT_EQ(fieldTextToWide("\xC3\xD2\xC0 III"), L"ГТА III");
    EXPECT_EQ(fieldTextToWide("models\\txd.dir"), L"models\\txd.dir");
    // The literal is split because a hex escape would take the following 1 as another of its
    // digits.
    EXPECT_EQ(wideToFieldText(L"Ёж №1"), "\xA8\xE6 \xB9"
                                         "1");
}

TEST(FieldText, ACharacterWindows1251LacksBecomesOneQuestionMark) {
    EXPECT_EQ(wideToFieldText(L"a\u4E2Db"), "a?b");
    EXPECT_EQ(wideToFieldText(L"\U0001F600"), "?") << "a surrogate pair is one character";
    EXPECT_EQ(wideToFieldText(std::wstring(1, wchar_t(0xD800)) + L"x"), "?x") << "a lone surrogate";
}

} // namespace
} // namespace quelltide::ui
