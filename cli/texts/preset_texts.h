#pragma once

#include <string>
#include <string_view>

// What the command line says of a preset that cannot be read: as a whole, or at a line.
namespace quelltide::cli::texts {

inline constexpr std::string_view kStandardInputName = "standard input";
inline constexpr std::string_view kPresetTooLarge = "larger than 1 MiB, which no preset is";
inline constexpr std::string_view kPresetNamesNoField = "names no field";
// The line, trimmed, quoted before these.
std::string notKeyValue(std::string_view line);
std::string noKey(std::string_view line);
// A key that names no field and has no key near it: "'39'".
std::string notAFieldName(std::string_view key);
std::string unknownSection(std::string_view line);
std::string underWrongSection(std::string_view key, std::string_view belongs, std::string_view under);
std::string keyGivenTwice(std::string_view key, int firstLine);
inline constexpr std::string_view kQuoteNotClosed = "the quote is not closed";
inline constexpr std::string_view kTextAfterQuote = "text after the closing quote";
inline constexpr std::string_view kZeroByteInPreset = "\\x00: no field text holds a zero byte";
// The escape is a backslash and one character, or one byte that is no UTF-8.
std::string unknownEscape(std::string_view escape);

} // namespace quelltide::cli::texts
