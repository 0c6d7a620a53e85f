/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, then their refusal of
 * malformed text with an Error that spells out the bytes.
 */
#include "core/platform/win32/unicode.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"

namespace quelltide::win32 {
namespace {

TEST(Win32Unicode, Utf8AndUtf16AreTheSameTextBothWays) {
    const struct {
        std::string utf8;
        std::wstring utf16;
    } cases[] = {
        {"", L""},
        {"gta3.exe", L"gta3.exe"},
        {"Сам подумал, что ты сейчас сделал?", L"Сам подумал, что ты сейчас сделал?"},
        {"Φάκελος 文件夹", L"Φάκελος 文件夹"},
        {"\xF0\x9F\x98\x80 outside the BMP", L"\U0001F600 outside the BMP"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    // U+1F600 takes two UTF-16 units, D83D DE00. The case with the zero inside passes only if
    // lengths are used and not terminators.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toUtf16(c.utf8), c.utf16);
        EXPECT_EQ(toUtf8(c.utf16), c.utf8);
    }
}

TEST(Win32Unicode, RefusesMalformedInputInsteadOfReplacingIt) {
    // In order: a byte UTF-8 never uses, a sequence cut short, an overlong slash, an encoded
    // surrogate and a value past U+10FFFF.
    for (const std::string bad : {"\xFF", "abc\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(toUtf16(bad), Error);
    }
    try {
        toUtf16("Z:\\\xD0\x9F\xFF");
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "'Z:\\\\xD0\\x9F\\xFF' is not valid UTF-8");
    }
    // Half a surrogate pair stands for no character, whether it is a high or a low one.
    EXPECT_THROW(toUtf8(std::wstring(1, wchar_t(0xD800))), Error);
    EXPECT_THROW(toUtf8(L"x" + std::wstring(1, wchar_t(0xDC00))), Error);
}

} // namespace
} // namespace quelltide::win32
