#include "cli/texts/usage_texts.h"

#include "cli/texts/safe_text.h"
#include "core/executable/field_table.h"

namespace quelltide::cli::texts {

const std::string_view kUsage = R"(Usage:
  quelltide-cli show [--json | --ini] PATH
  quelltide-cli check [--json | --all] PATH
  quelltide-cli set [--hex] [--force] [--dry-run] [--all] PATH FIELD=TEXT [FIELD=TEXT ...]
  quelltide-cli reset [--force] [--dry-run] [--all] PATH limits|names|all
  quelltide-cli apply [--force] [--dry-run] [--all] PATH PRESET
  quelltide-cli fit [--margin PERCENT] [--force] [--dry-run] [--all] PATH
  quelltide-cli defaults [--json]
  quelltide-cli --help | --version

PATH is gta3.exe itself or the folder that holds it. FIELD is a field's key
(peds, vehicles, main.scm, ...) or its number from 1 to 38: "defaults" lists
them; TEXT is the field's new text, or with --hex the text's bytes in
hexadecimal. show --ini prints every field as a preset, which apply writes
back (PRESET - reads it from standard input). Nothing is written unless every
TEXT, or every line of the preset, is accepted.

check also reads the game's data files beside the executable, as the game
does, and shows what the map takes of the pools it fills while the game
loads, and the crashes and hazards the data makes certain: the first crash,
where the game stops loading, then each kind once a file; --all lists every
one. Its last line, the verdict, says what to do. fit raises each pool limit
below that to it, PERCENT more (10 unless given, 0 to 1000), and refuses,
writing nothing, where the data crashes the game.

set, reset, apply and fit also refuse, writing nothing, an executable that is
not a known build of the game or whose code around a field to be written is
not as expected, and a value that the game cannot take; --force writes
anyway, as the window's Save does. check shows what they check. With
--dry-run they run every check and print every line as they would, open the
file for reading only, and write nothing. A refusal lists the crashes and
the files not read as check does, --all every one.

Exit status: 0 done; 1 the file could not be read, checked or patched, a
preset could not be read, or check found a problem; 2 a usage error.
)";

std::string takesNothingAfter(std::string_view option) {
    return std::string(option) + " takes nothing after it";
}

std::string unknownCommand(std::string_view name) {
    return "unknown command " + quoted(name);
}

std::string noSuchOption(std::string_view command, std::string_view option) {
    return std::string(command) + " has no option " + quoted(option);
}

std::string wrongNumberOfArguments(std::string_view command) {
    return "wrong number of arguments for " + std::string(command);
}

std::string notAnAssignment(std::string_view operand) {
    return quoted(operand) + " is not FIELD=TEXT with a field's key or its number from 1 to " +
           std::to_string(kFieldCount);
}

std::string unknownField(std::string_view key, std::string_view nearest) {
    return "unknown field " + quoted(key) + "; did you mean " + quoted(nearest) + "?";
}

std::string eitherOption(std::string_view command, std::string_view one, std::string_view other) {
    return std::string(command) + " takes " + std::string(one) + " or " + std::string(other) + ", not both";
}

std::string givenMoreThanOnce(int field) {
    return "field " + std::to_string(field) + " is given more than once";
}

std::string notAMargin(std::string_view text) {
    return "--margin takes a whole percent from 0 to 1000, not " + quoted(text);
}

std::string notAResetGroup(std::string_view word) {
    return "reset takes limits, names or all, not " + quoted(word);
}

std::string argumentWithoutUtf8Form(int index) {
    return "argument " + std::to_string(index) + " holds a UTF-16 surrogate without its pair";
}

} // namespace quelltide::cli::texts
