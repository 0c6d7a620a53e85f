/*
 * Checks the Windows-1251 table and the UTF-8 functions on top of it: a round trip over all 256
 * bytes, some fixed pairs, refusals as nullopt, and the encoder at its length boundaries.
 */
#include "core/text/utf8.h"
#include "core/text/windows1251.h"

#include <gtest/gtest.h>

namespace quelltide {
namespace {

TEST(Windows1251, EveryByteSurvivesUnicodeAndBack) {
    // Counts in an int, because an unsigned char wraps from 255 to 0 and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        EXPECT_EQ(codePointToWindows1251(windows1251ToCodePoint(byte)), byte) << value;
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(utf8ToWindows1251(windows1251ToUtf8(text)), text) << value;
    }
}

TEST(Windows1251, MapsCyrillicAndTheUndefinedByteAsWindowsDoes) {
    EXPECT_EQ(windows1251ToCodePoint(0xC0), U'А');
    EXPECT_EQ(windows1251ToCodePoint(0xFF), U'я');
    EXPECT_EQ(windows1251ToCodePoint(0xA8), U'Ё');
    EXPECT_EQ(windows1251ToCodePoint(0x88), U'€');
    EXPECT_EQ(windows1251ToCodePoint(0xB9), U'№');
    // 0x98 has no character in Windows-1251; it maps to U+0098, which lets the round trip above
    // cover every byte.
    EXPECT_EQ(windows1251ToCodePoint(0x98), char32_t{0x98});
    EXPECT_EQ(windows1251ToUtf8("\xC3\xD2\xC0 III"), "ГТА III");
}

TEST(Windows1251, RefusesCharactersItCannotEncodeAndBrokenUtf8) {
    EXPECT_EQ(utf8ToWindows1251("models\\txd.dir"), "models\\txd.dir");
    // The literal is split because a hex escape takes every hex digit that follows, so the "1"
    // would join \xB9.
    EXPECT_EQ(utf8ToWindows1251("Ёж №1"), "\xA8\xE6 \xB9"
                                          "1");
    for (const char* refused : {"é", "日本", "😀", "\xC3", "\x80", "\xC0\x80", "\xED\xA0\x80"})
        EXPECT_EQ(utf8ToWindows1251(refused), std::nullopt) << refused;
}

TEST(Utf8, AppendsEachCodePointInTheShortestFormAtEveryLengthBoundary) {
    const std::pair<char32_t, std::string> cases[] = {
        {0, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'€', "€"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {U'😀', "😀"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [codePoint, utf8] : cases) {
        // The leading "x" shows that the function appends and keeps what is there.
        std::string out = "x";
        appendUtf8(out, codePoint);
        EXPECT_EQ(out, "x" + utf8) << static_cast<unsigned long>(codePoint);
    }
}

} // namespace
} // namespace quelltide
