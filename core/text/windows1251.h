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

// None when the text is not valid UTF-8 or holds a character that
// Windows-1251 cannot encode.
std::optional<std::string> utf8ToWindows1251(std::string_view utf8);

} // namespace quelltide
