#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "patching.h"

namespace quelltide::cli {

// What the commands print, as UTF-8 text of whole lines.

// One line a field: number, group caption, text. Control characters, which
// would break the line, show as their Unicode control pictures (U+2400..),
// which Windows-1251 cannot hold, so they never stand for themselves.
std::string showText(const std::vector<FieldValue>& values);
// An array of one object a field: field, group, kind, offset, text, hex.
std::string showJson(const std::vector<FieldValue>& values);

// The field table with a heading: number, group, kind, both offsets, widths, default text.
std::string defaultsText();
std::string defaultsJson();

// `utf8` as a JSON string, quotes included.
std::string jsonString(std::string_view utf8);
// Bytes in lower-case hexadecimal, two digits a byte.
std::string hexText(std::string_view bytes);

} // namespace quelltide::cli
