#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/findings.h"
#include "cli/texts/grouped_lines.h"

namespace quelltide::cli::texts {

// What the commands print, as UTF-8 text of whole lines.

// One line a field: number, group, text. Control characters, which
// would break the line, show as their Unicode control pictures (U+2400..),
// which Windows-1251 cannot hold, so they never stand for themselves; a
// format character, which a terminal would hide or act on (the soft hyphen),
// as the escape that show --ini writes for its byte ("\xad").
std::string showText(const std::vector<FieldValue>& values);
// An array of one object a field: field, key, group, kind, offset, text, hex.
std::string showJson(const std::vector<FieldValue>& values);

// The field table with a heading: number, key, group, kind, both offsets, widths, default text.
std::string defaultsText();
std::string defaultsJson();

// What check found, for a person: the size, the build; one line for each
// field that has something to say (its site not as expected, a value the
// game cannot take, a limit below the map) and one for the rest; the map's
// pools, its crashes, hazards and files not read grouped. With
// Listing::Every one line a field and every entry. The verdict follows
// (verdictLine), once standard error has had its lines.
std::string checkText(const Inspection& inspection, Listing listing);
// One object: size, build ("1.0", "1.1" or null), entryPoint (null when not a
// PE executable), and fields, one object a field: field, site ("ok",
// "unexpected", "not checked"), found and expected (hex, null when not checked);
// and data, what the map's files place (null without them, or without a
// supported size): pools, the files read with their paths' bytes in
// hexadecimal beside them, the crashes, hazards and problems, and the files
// not read.
std::string checkJson(const Inspection& inspection);

// `utf8` as a JSON string, quotes included, with every character that is
// unsafe on a terminal escaped (\u0098); a byte that is not UTF-8 becomes U+FFFD.
std::string jsonString(std::string_view utf8);

} // namespace quelltide::cli::texts
