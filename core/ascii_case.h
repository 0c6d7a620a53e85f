#pragma once

#include <algorithm>
#include <string_view>

namespace quelltide {

// Letter case as Windows ignores it in the names this program matches: the
// ASCII letters, which every name of the game and of its files is written in.

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace quelltide
