#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelltide {

// Field texts are byte strings shown through the Windows-1251 code page.
// The mapping is a bijection over all 256 byte values: the one byte that the
// code page leaves undefined (0x98) maps to U+0098, as Windows maps it, so
// any byte survives a trip through Unicode and back.

char32_t windows1251ToCodePoint(unsigned char byte);

// The byte for a code point, or none when the code page has no such character.
std::optional<unsigned char> codePointToWindows1251(char32_t codePoint);

std::string windows1251ToUtf8(std::string_view bytes);

// Decodes the UTF-8 sequence at `pos` and moves `pos` past the bytes it
// read; none when they are no UTF-8 (a stray or cut-short sequence, an
// overlong form, a surrogate, a code point beyond U+10FFFF).
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a Unicode scalar value.
void appendUtf8(std::string& out, char32_t codePoint);

// None when the text is not valid UTF-8 or holds a character that
// Windows-1251 cannot encode.
std::optional<std::string> utf8ToWindows1251(std::string_view utf8);

} // namespace quelltide
