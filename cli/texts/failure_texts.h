#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/errors.h"

// How the command line words a failure that ended a command, and the form of
// every line it writes to standard error.
namespace quelltide::cli::texts {

// Prefixes every line the program itself writes to standard error.
inline constexpr std::string_view kProgramPrefix = "quelltide-cli: ";

// After an I/O error on a file that another program holds open.
inline constexpr std::string_view kHeldHint = "close the game (or the program that holds it) and try again";
// After Windows denied a command that writes the access it asked for: the
// commonest cause is a game in a folder that only administrators may write.
inline constexpr std::string_view kWriteDeniedHint =
    "only an administrator may write there (as in Program Files): run this from an elevated prompt, or give "
    "your user write access to the file";

// Followed by the system's words for why standard output took not all that was printed.
inline constexpr std::string_view kCannotWriteOutput = "cannot write the output: ";
// Followed by the system's words for why standard input could not be read.
inline constexpr std::string_view kCannotReadInput = "cannot read standard input: ";

// How a command that met a file of a size no supported build has ends its line.
inline constexpr std::string_view kNothingReadEnding = "nothing read";
inline constexpr std::string_view kNoFieldCheckedEnding = "no field checked";
inline constexpr std::string_view kNothingWrittenEnding = "nothing written";

// A file of a size that no supported build has, then `ending`: "1,234,567
// bytes is neither GTA III 1.0 (2,383,872 bytes) nor 1.1 (2,379,776 bytes);
// nothing read".
std::string unsupportedSize(std::uint64_t size, std::string_view ending);

// A folder that holds gta3.exe in more than one letter case, by its entries'
// names: "holds both 'GTA3.EXE' and 'gta3.exe': name one".
std::string severalExecutables(const std::vector<std::string>& names);

// What became of fields, as a failure line says it: "written: field 5",
// "not written: fields 14, 38".
std::string fieldList(std::string_view state, const std::vector<int>& numbers);

// A line of standard error: the prefix, then `path` (when not empty), then
// `message`, with every byte that a terminal could take for a command or
// that is not UTF-8 shown as an escape.
std::string failureLine(std::string_view path, std::string_view message);

// What happened, for a failure that ended a command (`writing` for one that
// writes): the command line's words for each type of failure, and after a
// failure that came part of the way through the writes, what became of each
// field.
std::string failureText(const std::exception& failure, bool writing);

// An I/O error in the command line's words: the message of the table with
// the code and the system's own words after it, and the hint for a file that
// another program holds.
std::string ioErrorText(const IoError& error);

// What a path names that is no regular file: "a folder", "a pipe (FIFO)".
std::string_view fileKindName(FileKind kind);

} // namespace quelltide::cli::texts
