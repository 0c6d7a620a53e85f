#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/findings.h"
#include "core/platform/errors.h"
#include "core/platform/file_system.h"

namespace quelltide::cli {

// Presets: field texts by key, in the INI form that modders share and that
// moves between the two builds.
//
//   ; a comment line (or # ...)
//   [limits]
//   peds = 200
//   [names]
//   user.files = "GTA3 User Files"
//
// A key is a field's key or number, as set's FIELD. Sections are optional,
// but a key under the wrong one is refused. A value is trimmed; in double
// quotes it keeps its blanks and takes \\, \" and \xHH (one byte of the slot).
// Names are UTF-8 in the preset and Windows-1251 in the slot. No value holds a
// zero byte, raw or escaped.

// A preset that cannot be read: at a line of it, or as a whole (line 0).
class PresetError : public Error {
public:
    PresetError(int line, const std::string& message) : Error(message), line_(line) {}
    int line() const noexcept { return line_; }

private:
    int line_;
};

// More than any preset of 38 fields could need; a larger file is no preset.
inline constexpr std::size_t kPresetSizeLimit = 1024 * 1024;

// The field texts that a preset gives, by field number: Windows-1251 bytes,
// each limit checked to be an integer. Throws PresetError naming the line of
// the first problem: a line that is neither a comment, a section nor
// key = value, or has no key, an unknown section or key, a key given twice or under the
// wrong section, a quote or escape that cannot be read, a value that does
// not convert.
std::map<int, std::string> readPreset(std::string_view text);

// Every field of `values` as a preset, after the comment line `comment`:
// each text quoted and escaped where it must be to come back exactly.
std::string presetText(const std::vector<FieldValue>& values, std::string_view comment);

// At most `most` bytes of the preset file at `path`: all it holds, or `most`
// when it holds more. Throws IoError, or NotARegularFileError.
std::string readPresetFile(FileSystem& fileSystem, const std::string& path, std::size_t most);

} // namespace quelltide::cli
