#pragma once

#include <string>
#include <string_view>

#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/executable/value_rules.h"

// Why a command refuses to write: a TEXT that is no field text, an executable
// that is no known build or whose code is not as expected, a value the game
// cannot take; and what it says after them.
namespace quelltide::cli::texts {

// After the problems that refused a set or reset, and after those that --force wrote over.
inline constexpr std::string_view kNothingWritten = "nothing written; --force writes anyway";
inline constexpr std::string_view kWrittenAnyway = "written anyway, as --force asks";
// The last line of a dry run, whatever came before it.
inline constexpr std::string_view kDryRunWroteNothing = "nothing written (--dry-run)";

// Why a TEXT of set cannot be a field text.
std::string notAnInteger(std::string_view argument);
std::string notValidUtf8(std::string_view argument);
std::string notInWindows1251(std::string_view argument);
std::string notHexBytes(std::string_view hex);
std::string holdsZeroByte(std::string_view hex);

// How a problem names a field: "field 6 (vehicles)".
std::string fieldLabel(const Field& field);

// "unknown build: entry point 0x5c1e80, where GTA III 1.0 has 0x5c1e70", or
// that the file is no PE executable.
std::string unknownBuildProblem(const UnknownBuildError& unknown);

// "field 6 (vehicles): unexpected code around it: found 68e8, expected 6ae8".
std::string unexpectedSiteProblem(const Field& field, const SiteCheck& site);

// "field 6 (vehicles): 200 is outside 19 to 127; the game reads a push imm8 as signed", and the same
// without the field.
std::string valueProblemLine(const Field& field, const ValueProblem& problem);
std::string valueProblemText(const Field& field, const ValueProblem& problem);

} // namespace quelltide::cli::texts
