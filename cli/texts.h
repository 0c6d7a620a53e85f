#pragma once

#include <string>
#include <string_view>

// What the command line says of a failure, in UTF-8.
namespace quelltide::cli::texts {

// Prefixes every line the program itself writes to standard error.
inline constexpr std::string_view kProgramPrefix = "quelltide-cli: ";

// For an executable of a size that no supported build has, on a line of its own, as the window says it.
inline constexpr std::string_view kUnsupportedSize = "Данный EXE не поддерживается в этой версии аджустера";

// After the problems that refused a set or reset, and after those that --force wrote over.
inline constexpr std::string_view kNothingWritten = "nothing written; --force writes anyway";
inline constexpr std::string_view kWrittenAnyway = "written anyway, as --force asks";

// The line for a failure of the core (I/O, conversion, a changed file): its
// message with a full stop, unless it is empty or already ends in a character
// sorting at or before '.' (such as '.', ')' or '!').
inline std::string failureLine(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace quelltide::cli::texts
