#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace quelltide {

// Letter case as Windows ignores it in the names this program matches: the
// ASCII letters, which every name of the game and of its files is written in.

// One look-up a byte rather than two comparisons: the data files' readers
// compare every word of every line.
inline constexpr std::array<char, 256> kLowerAscii = [] {
    std::array<char, 256> lower{};
    for (int c = 0; c < 256; ++c)
        lower[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}();

inline char lowerAscii(char c) {
    return kLowerAscii[static_cast<unsigned char>(c)];
}

// The form of a word that equalIgnoringAsciiCase compares alike: A to Z lowered.
inline std::string lowerAsciiCopy(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace quelltide
