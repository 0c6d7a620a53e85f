#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/executable/field_table.h"

namespace quelltide {

// What values the game itself can take, beyond what a field's bytes can hold.

// Why the game cannot take a field text.
struct ValueProblem {
    enum class Kind {
        TooLong,   // a name longer than its write width
        OutOfRange // an integer outside [min, max]
    };

    Kind kind;
    std::size_t length = 0; // TooLong: the text's bytes
    std::int32_t value = 0; // OutOfRange: the text's value, and the range allowed
    std::int32_t min = 0;
    std::int32_t max = 0;    // INT32_MAX: no upper bound but the type's
    std::string_view reason; // OutOfRange: why the game needs the end of the range that the value passes
};

// Why the game cannot take `text` for `field`, or none when it can: the
// Vehicles pool takes 19 to 127 (the game puts 13 trains and 6 planes into it
// when it starts, and pushes its size as a signed byte), the other pools need a
// positive size, the other 1-byte fields hold 0 to 255, and a name must fit
// its write width. Integer texts go through parseInteger, so one that is not
// an integer throws ConvertError.
std::optional<ValueProblem> valueProblem(const Field& field, std::string_view text);

} // namespace quelltide
