#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quelltide {

// The values of one of the game's lines (GameLine::text) as its loaders read
// them with sscanf: each conversion skips the blanks before it, takes what it
// can and stops at the first byte it cannot take ("12x" is 12, then "x"); once
// one fails, no later one is read. `count` is what sscanf returns, which is
// what the loaders test.
class LineValues {
public:
    explicit LineValues(std::string_view text) : rest_(text) {}

    // %d: a sign and decimal digits, kept to 32 bits as the game's C library
    // keeps them (the digits past them wrap around).
    std::optional<std::int32_t> integer();
    // %f: a sign, digits with one point, an exponent; at least one digit,
    // and an exponent only with a digit. Rounded to a 32-bit float.
    std::optional<float> number();
    // %s: a run of bytes other than the blank.
    std::optional<std::string_view> word();
    // %x: a sign, "0x" or "0X", hexadecimal digits, kept to 32 bits.
    std::optional<std::uint32_t> hex();

    int count() const { return count_; }
    // What no conversion has read yet.
    std::string_view rest() const { return rest_; }

private:
    // Skips blanks; false when a conversion failed before, or nothing is left.
    bool start();
    template <class T> std::optional<T> taken(std::size_t length, T value);

    std::string_view rest_;
    int count_ = 0;
    bool failed_ = false;
};

// How many values sscanf gives for `text` and a format of conversions alone,
// one letter each: 'd', 'f', 's' or 'x' ("sdf" for "%s %d %f").
int scannedCount(std::string_view text, std::string_view conversions);

} // namespace quelltide
