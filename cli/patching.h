#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/findings.h"
#include "cli/texts/grouped_lines.h"
#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/platform/errors.h"
#include "core/platform/file_system.h"

namespace quelltide::cli {

// A set or reset that would break the game, refused before anything was
// written. The message is the problems' first; problems() gives them all.
class WriteRefused : public Error {
public:
    explicit WriteRefused(std::vector<std::string> problems) : Error(problems.at(0)), problems_(std::move(problems)) {}
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// The executable that PATH names: PATH itself, or gta3.exe in the folder that
// PATH names, its name matched without regard to case as Windows matches it.
// One listing of the folder tells which. A folder that holds more than one
// entry of that name in any letter case is refused (Error), naming them all.
std::string executablePath(FileSystem& fileSystem, const std::string& path);

// The fields of an executable as read.
struct ExecutableFields {
    std::string path;               // the executable's
    const GameBuild* build;         // the build of its size
    std::vector<FieldValue> values; // all 38, in field-number order
};

// The 38 field texts of the executable that PATH names, opened for reading
// only. Throws IoError, or UnsupportedSizeError.
ExecutableFields readFields(FileSystem& fileSystem, const std::string& path);

// Inspects the executable that PATH names, opened for reading only; a size no
// supported build has is inspected too, as far as it can be. Throws IoError.
Inspection checkExecutable(FileSystem& fileSystem, const std::string& path);

// The field text that a TEXT typed for `field` stands for: UTF-8 encoded as
// Windows-1251, or with `hex` the field text's bytes in hexadecimal; never
// with a zero byte, which would end the slot's text early. Throws
// ConvertError for a text that cannot be one.
std::string fieldTextFromArgument(const Field& field, const std::string& argument, bool hex);

// The default texts of the chosen groups, by field number.
std::map<int, std::string> defaultTexts(FieldGroups groups);

// How a command that writes goes about it.
struct WriteChoices {
    bool force = false;  // writes what the game cannot take, as the window's Save does
    bool dryRun = false; // runs every check on the file opened for reading only, and writes nothing
    // How a refusal lists the crashes and the files not read: grouped for a person, or every one.
    texts::Listing listing = texts::Listing::Grouped;
};

// Writes the field texts, by field number, into the executable that PATH names,
// each by its field's save conversion and write width, in field-number order,
// and nothing else. One open for reading and writing serves the whole command,
// and before the first write:
// - a size no supported build has is refused (UnsupportedSizeError);
// - every text is converted into the plan of writes (ConvertError);
// - the file is inspected, and the texts are checked against what the game
//   can take (valueProblem): without `force`, a build that is not recognised,
//   an unexpected site of a field being written or a value the game cannot
//   take refuses the whole command (WriteRefused), naming each problem;
// - a pool limit written is held to the map beside it, which is read with the
//   executable let go: a limit below the count, or data not all read, refuses
//   it too; the executable is then opened again, and refused (Error) unless it
//   holds, in its fields and the code around them, the bytes read before.
// A refused command leaves the file as it was. With `force` the problems are
// written over, as the window's Save does, and returned. A dry run opens the
// file for reading only, and refuses or returns alike, but writes nothing.
std::vector<std::string> writeFields(FileSystem& fileSystem, const std::string& path,
                                     const std::map<int, std::string>& texts, WriteChoices choices);

// The pools whose limit is below what the map places with `margin` percent
// more (rounded up, and at least 1), and what each is raised to; in field order.
std::vector<Raise> raisesFor(const MapCheck& map, int margin);

// What fit found and did.
struct Fitting {
    Inspection inspection; // with the map
    std::vector<Raise> raises;
    std::vector<std::string> overridden; // the problems that --force wrote over
};

// Raises every pool limit of the executable that PATH names below what the
// map beside it places (raisesFor) and writes nothing else, with the checks
// of writeFields. The executable is read, and let go, before the map is
// read; `mapRead` is handed the map as soon as it is; then the executable is
// opened to be written, and refused (Error) unless it holds the bytes read
// before. A folder without the level files is an Error; a crash the map
// makes certain, or data not all read, refuses the whole command
// (WriteRefused, naming each) unless `force`; a hazard does not.
Fitting fitPools(FileSystem& fileSystem, const std::string& path, int margin, WriteChoices choices,
                 const std::function<void(const MapCheck&)>& mapRead);

} // namespace quelltide::cli
