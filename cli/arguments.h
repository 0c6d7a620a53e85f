#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/executable/field_table.h"

namespace quelltide::cli {

enum class Action { Show, Check, Set, Reset, Apply, Fit, Defaults, Help, Version };

// How much more than the map places fit makes room for, in percent, unless told.
inline constexpr int kDefaultMargin = 10;
inline constexpr int kLargestMargin = 1000;

// One FIELD=TEXT of a set, the text exactly as typed.
struct Assignment {
    int field;
    std::string text;
};

struct CommandLine {
    Action action = Action::Help;
    bool json = false;                   // show, check, defaults
    bool ini = false;                    // show: as a preset
    bool hex = false;                    // set
    bool all = false;                    // check and the commands that write: every entry one line each
    bool writes = false;                 // set, reset, apply, fit: the command writes the executable
    bool force = false;                  // a command that writes: write what the game cannot take
    bool dryRun = false;                 // a command that writes: every check and line, and no write
    std::string path;                    // every command but defaults: the executable or its folder
    std::vector<Assignment> assignments; // set: each field at most once
    FieldGroups groups;                  // reset
    std::string preset;                  // apply: the preset's path, or kStandardInput
    int margin = kDefaultMargin;         // fit
};

// The PRESET of apply that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// A command line that does not fit the usage; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow the program name. Throws UsageError.
CommandLine parseArguments(const std::vector<std::string>& arguments);

// The field that a FIELD of set or a key of a preset names: a field's key in
// any letter case, or its number from 1 to 38 in decimal, leading zeros or
// not; none for any other name.
const Field* namedField(std::string_view name);

// Whether a name that names no field may be a key mistyped, with a key near
// it: one with a letter in it.
bool mayBeAKey(std::string_view name);

} // namespace quelltide::cli
