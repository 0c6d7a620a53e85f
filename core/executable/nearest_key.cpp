#include "core/executable/nearest_key.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "core/text/ascii_case.h"

namespace quelltide {

namespace {

// The longest key, which bounds the work of comparing a typed word with keys.
constexpr std::size_t kLongestKey = 14;

// How many characters must be inserted, deleted or replaced to turn `typed`
// (in lower case) into `key`: the bit-parallel form of the edit distance's
// table (Myers, Hyyrö), a column of the key's letters in one word, so that
// each typed character costs a few word operations whatever the key.
std::size_t editDistance(std::string_view typed, std::string_view key) {
    key = key.substr(0, kLongestKey);
    if (key.empty()) return typed.size();
    std::array<std::uint32_t, 256> positions{}; // of each character in the key, as bits
    for (std::size_t j = 0; j < key.size(); ++j)
        positions[static_cast<unsigned char>(key[j])] |= 1u << j;
    const std::uint32_t last = 1u << (key.size() - 1);
    std::uint32_t plus = ~0u; // where the table's column rises by one going down
    std::uint32_t minus = 0;  // where it falls by one
    std::size_t distance = key.size();
    for (const char c : typed) {
        const std::uint32_t equal = positions[static_cast<unsigned char>(c)];
        const std::uint32_t x = equal | minus;
        const std::uint32_t d0 = (((equal & plus) + plus) ^ plus) | equal;
        std::uint32_t rowPlus = minus | ~(d0 | plus);
        std::uint32_t rowMinus = plus & d0;
        if (rowPlus & last) ++distance;
        if (rowMinus & last) --distance;
        // The first row of the table counts up along the typed word.
        rowPlus = (rowPlus << 1) | 1u;
        rowMinus <<= 1;
        plus = rowMinus | ~(x | rowPlus);
        minus = rowPlus & x;
    }
    return distance;
}

} // namespace

const Field& fieldWithNearestKey(std::string_view key) {
    // Past the longest key, what is typed only moves away from every key
    // alike: the work stays small whatever is typed.
    const std::string typed = lowerAsciiCopy(key.substr(0, kLongestKey + 2));
    const Field* nearest = nullptr;
    std::size_t nearestDistance = std::numeric_limits<std::size_t>::max();
    for (const Field& field : kFields) {
        const std::size_t distance = editDistance(typed, field.key);
        if (distance < nearestDistance) {
            nearest = &field;
            nearestDistance = distance;
        }
    }
    return *nearest;
}

} // namespace quelltide
