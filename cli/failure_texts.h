#pragma once

#include <exception>
#include <string>
#include <string_view>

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

// A folder that holds gta3.exe in more than one letter case.
std::string severalExecutables(std::string_view name);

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
