#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/executable/field_table.h"

namespace quelltide {

// Bytes as they stand in the game executable.
using Bytes = std::vector<std::uint8_t>;

// A field text is a byte string (Windows-1251 when shown), as the edit box holds it.

// The text to show for the bytes read at a field's offset (its read width of them).
std::string displayText(const Field& field, const Bytes& bytes);

// The value of a hexadecimal digit (0-9, a-f, A-F), or none.
std::optional<int> hexDigitValue(char c);

// Bytes in lower-case hexadecimal, two digits a byte.
std::string hexText(std::string_view bytes);

// A number in lower-case hexadecimal after "0x", without leading zeros: "0x5c1e70".
std::string hexNumber(std::uint64_t number);

// A 32-bit integer in decimal, with no leading zeros and no plus sign.
std::string decimalText(std::int32_t value);

// Parses the full integer grammar of a limit text: leading blanks (code 32
// only), one optional sign, then decimal digits or one of the hexadecimal
// prefixes "$", "x", "X", "0x", "0X" with hex digits; nothing after that.
// Decimal values must fit a signed 32-bit integer; hexadecimal ones fit
// 32 bits unsigned and are taken as two's complement.
// Throws ConvertError naming the whole text.
std::int32_t parseInteger(std::string_view text);

// The bytes to write for a field text (its write width of them). Names are
// cut to the width or padded with zero bytes; integers go through
// parseInteger and may throw ConvertError; a 1-byte field keeps the low byte.
Bytes saveBytes(const Field& field, std::string_view text);

} // namespace quelltide
