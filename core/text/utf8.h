#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelltide {

// Decodes the UTF-8 sequence at `pos` and moves `pos` past the bytes it
// read; none when they are no UTF-8 (a stray or cut-short sequence, an
// overlong form, a surrogate, a code point beyond U+10FFFF).
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a Unicode scalar value.
void appendUtf8(std::string& out, char32_t codePoint);

bool isValidUtf8(std::string_view text);

} // namespace quelltide
