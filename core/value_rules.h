#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "field_table.h"

namespace quelltide {

// What values the game itself can take, beyond what a field's bytes can hold.

// How a problem names a field: "field 6 (Vehicles)".
std::string fieldLabel(const Field& field);

// Why the game cannot take `text` for `field`, or none when it can: the
// Vehicles pool is pushed as a signed byte (1 to 127), the other pools need a
// positive size, the other 1-byte fields hold 0 to 255, and a name must fit
// its write width. Integer texts go through parseInteger, so one that is not
// an integer throws ConvertError.
std::optional<std::string> valueProblem(const Field& field, std::string_view text);

} // namespace quelltide
