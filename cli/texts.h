#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/field_table.h"
#include "core/game_builds.h"
#include "core/value_rules.h"
#include "map_check.h"

// Everything the command line says, in UTF-8: its usage, its own words for
// what the core reports, and the form of its lines on standard error.
namespace quelltide::cli::texts {

extern const std::string_view kUsage;

// Prefixes every line the program itself writes to standard error.
inline constexpr std::string_view kProgramPrefix = "quelltide-cli: ";

// After the problems that refused a set or reset, and after those that --force wrote over.
inline constexpr std::string_view kNothingWritten = "nothing written; --force writes anyway";
inline constexpr std::string_view kWrittenAnyway = "written anyway, as --force asks";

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

// Usage errors.
inline constexpr std::string_view kNoCommand = "no command given";
std::string takesNothingAfter(std::string_view option);
std::string unknownCommand(std::string_view name);
std::string noSuchOption(std::string_view command, std::string_view option);
std::string wrongNumberOfArguments(std::string_view command);
inline constexpr std::string_view kEmptyPath = "PATH is empty: give gta3.exe or the folder that holds it";
std::string notAnAssignment(std::string_view operand);
// "unknown field 'treatables'; did you mean 'treadables'?"
std::string unknownField(std::string_view key, std::string_view nearest);
std::string eitherOption(std::string_view command, std::string_view one, std::string_view other);
std::string givenMoreThanOnce(int field);
std::string notAResetGroup(std::string_view word);
std::string argumentWithoutUtf8Form(int index);

// Why a TEXT of set cannot be a field text.
std::string notValidUtf8(std::string_view argument);
std::string notInWindows1251(std::string_view argument);
std::string notHexBytes(std::string_view hex);
std::string holdsZeroByte(std::string_view hex);

// A folder that holds gta3.exe in more than one letter case.
std::string severalExecutables(std::string_view name);

// Presets that cannot be read: as a whole, or at a line.
inline constexpr std::string_view kStandardInputName = "standard input";
inline constexpr std::string_view kPresetTooLarge = "larger than 1 MiB, which no preset is";
inline constexpr std::string_view kPresetNamesNoField = "names no field";
inline constexpr std::string_view kNotKeyValue = "is neither a comment, a [section] nor key = value";
std::string unknownSection(std::string_view line);
std::string underWrongSection(std::string_view key, std::string_view belongs, std::string_view under);
std::string keyGivenTwice(std::string_view key, int firstLine);
inline constexpr std::string_view kQuoteNotClosed = "the quote is not closed";
inline constexpr std::string_view kTextAfterQuote = "text after the closing quote";
inline constexpr std::string_view kZeroByteInPreset = "\\x00: no field text holds a zero byte";
std::string unknownEscape(std::string_view escape);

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

// How a problem names a field: "field 6 (vehicles)".
std::string fieldLabel(const Field& field);

// "unknown build: entry point 0x5c1e80, where GTA III 1.0 has 0x5c1e70", or
// that the file is no PE executable.
std::string unknownBuildProblem(const UnknownBuildError& unknown);

// "field 6 (vehicles): 200 is outside 1 to 127; the game reads a push imm8 as signed".
std::string valueProblemLine(const Field& field, const ValueProblem& problem);

// The map of the game's folder against the pool limits.

// A number with its thousands apart: "6,012".
std::string groupedNumber(std::uint64_t number);
// What check calls a pool: "Buildings".
std::string_view poolName(Pool pool);
// "field 7 (buildings): 5000 is below the 6,012 buildings your data places".
std::string belowWhatTheMapPlaces(const PoolFit& pool);
// Whether a pool holds what the map places: "fits", or "too low: the game will crash while loading".
std::string_view poolFitText(const PoolFit& pool);
// A problem of the data files: where it is ("data/gta3.dat:14", or the name
// slot that names a level file) and what it is.
std::string dataProblemPlace(const DataProblem& problem);
std::string dataProblemText(const DataProblem& problem);
// After the problems kept: how many more there were.
std::string moreDataProblems(std::uint64_t count);
// A level file's name as its slot holds it (Windows-1251), made safe for a line: "DATA\\GTA3.DAT".
std::string levelFileName(std::string_view slotText);
// Said by check of a folder without the level files that the name slots name.
std::string noDataFiles(const LevelFileNames& names);

// "field 6 (vehicles): unexpected code around it: found 68e8, expected 6ae8".
std::string unexpectedSiteProblem(const Field& field, const SiteCheck& site);

} // namespace quelltide::cli::texts
