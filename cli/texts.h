#pragma once

#include <string>
#include <string_view>

#include "core/field_table.h"
#include "core/game_builds.h"
#include "core/value_rules.h"

// What the command line says of a failure or a problem, in UTF-8: its own
// words for what the core reports.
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
std::string failureLine(const std::string& message);

// How a problem names a field: "field 6 (Vehicles)".
std::string fieldLabel(const Field& field);

// "unknown build: entry point 0x5c1e80, where GTA III 1.0 has 0x5c1e70", or
// that the file is no PE executable.
std::string unknownBuildProblem(const UnknownBuildError& unknown);

// "field 6 (Vehicles): 200 is outside 1 to 127; the game reads a push imm8 as signed".
std::string valueProblemLine(const Field& field, const ValueProblem& problem);

// "field 6 (Vehicles): unexpected code around it: found 68e8, expected 6ae8".
std::string unexpectedSiteProblem(const Field& field, const SiteCheck& site);

} // namespace quelltide::cli::texts
