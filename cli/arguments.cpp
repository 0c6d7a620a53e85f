#include "cli/arguments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "cli/texts/usage_texts.h"
#include "core/executable/field_table.h"
#include "core/executable/nearest_key.h"
#include "core/text/ascii_case.h"

namespace quelltide::cli {

namespace {

// A named option sets exactly one of flag and takeValue. parseArguments tests takeValue alone and
// then uses the one it expects, so a row with neither would go through a null member pointer.
struct Option {
    std::string_view name; // empty: no option
    // A flag is set when given; an option with a value ("--name VALUE" or
    // "--name=VALUE") has it read instead, which throws UsageError.
    bool CommandLine::*flag;
    void (*takeValue)(CommandLine& command, std::string_view value);
};

void takeMargin(CommandLine& command, std::string_view value) {
    // At most four digits get through, so std::stoi can neither fail nor overflow. "0050" is read
    // as 50, while "", "-5" and "00050" become -1 and share the error for a margin out of range.
    const bool digits =
        !value.empty() && value.size() <= 4 && value.find_first_not_of("0123456789") == std::string_view::npos;
    const int margin = digits ? std::stoi(std::string(value)) : -1;
    if (margin < 0 || margin > kLargestMargin) throw UsageError(texts::notAMargin(value));
    command.margin = margin;
}

struct CommandForm {
    std::string_view name;
    Action action;
    bool writes;                   // writes the executable, and so takes kWritingOptions too
    // Unused places hold kNone, whose empty name optionNamed skips.
    std::array<Option, 2> options; // its own
    // Operands are counted without the command's name and its options.
    std::size_t minOperands;
    std::size_t maxOperands;
};

constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();
constexpr Option kJson = {"--json", &CommandLine::json, nullptr};
constexpr Option kIni = {"--ini", &CommandLine::ini, nullptr};
constexpr Option kHex = {"--hex", &CommandLine::hex, nullptr};
constexpr Option kAll = {"--all", &CommandLine::all, nullptr};
constexpr Option kMargin = {"--margin", nullptr, takeMargin};
constexpr Option kNone = {"", nullptr, nullptr};

// The options of every command that writes the executable.
constexpr Option kWritingOptions[] = {
    {"--force", &CommandLine::force, nullptr}, {"--dry-run", &CommandLine::dryRun, nullptr}, kAll};

const CommandForm kCommandForms[] = {
    {"show", Action::Show, false, {kJson, kIni}, 1, 1},          {"check", Action::Check, false, {kJson, kAll}, 1, 1},
    {"set", Action::Set, true, {kHex, kNone}, 2, kAnyNumber},    {"reset", Action::Reset, true, {kNone, kNone}, 2, 2},
    {"apply", Action::Apply, true, {kNone, kNone}, 2, 2},        {"fit", Action::Fit, true, {kMargin, kNone}, 1, 1},
    {"defaults", Action::Defaults, false, {kJson, kNone}, 0, 0},
};

// The option of a command's form that `argument` names, or none.
const Option* optionNamed(const CommandForm& form, std::string_view argument) {
    const auto named = [&](const Option& option) { return !option.name.empty() && option.name == argument; };
    if (const auto own = std::find_if(form.options.begin(), form.options.end(), named); own != form.options.end())
        return &*own;
    // A command that only reads does not know the writing options, so "show --force" is refused as
    // an unknown option.
    if (!form.writes) return nullptr;
    const auto writing = std::find_if(std::begin(kWritingOptions), std::end(kWritingOptions), named);
    return writing == std::end(kWritingOptions) ? nullptr : &*writing;
}

const std::pair<std::string_view, FieldGroups> kResetGroups[] = {
    {"limits", {true, false}},
    {"names", {false, true}},
    {"all", FieldGroups::both()},
};

// The field number that decimal digits write, leading zeros or not, or none outside 1 to 38.
std::optional<int> fieldNumber(std::string_view digits) {
    // For "000" the search finds nothing and returns npos; std::min turns that into the full
    // length, which leaves an empty text and so no field. "007" becomes "7".
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // More than two digits left means at least 100, above any field number, and the limit also
    // keeps std::stoi in range.
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    const int number = std::stoi(std::string(digits));
    if (number > kFieldCount) return std::nullopt;
    return number;
}

// "FIELD=TEXT", FIELD a field number or a field's key; TEXT may hold '=' too.
Assignment parseAssignment(const std::string& operand) {
    // The first '=' splits the operand, so "5=a=b" gives field 5 the text "a=b". An empty text
    // after it is accepted here.
    const auto equals = operand.find('=');
    if (equals == std::string::npos || equals == 0) throw UsageError(texts::notAnAssignment(operand));
    const std::string_view name = std::string_view(operand).substr(0, equals);
    const Field* field = namedField(name);
    // A name without a letter, such as "99", is no misspelt key, so it gets the general error;
    // only a name with a letter gets the nearest key as a suggestion.
    if (!field && !mayBeAKey(name)) throw UsageError(texts::notAnAssignment(operand));
    if (!field) throw UsageError(texts::unknownField(name, fieldWithNearestKey(name).key));
    return {field->number, operand.substr(equals + 1)};
}

CommandLine commandFor(Action action) {
    CommandLine command;
    command.action = action;
    return command;
}

// Expects the number of operands to be checked already. Defaults takes none, so it has to leave
// before operands[0] is read.
void readOperands(CommandLine& command, const std::vector<std::string>& operands) {
    if (command.action == Action::Defaults) return;
    command.path = operands[0];
    if (command.path.empty()) throw UsageError(std::string(texts::kEmptyPath));
    if (command.action == Action::Reset) {
        const auto group = std::find_if(std::begin(kResetGroups), std::end(kResetGroups),
                                        [&](const auto& entry) { return entry.first == operands[1]; });
        if (group == std::end(kResetGroups)) throw UsageError(texts::notAResetGroup(operands[1]));
        command.groups = group->second;
    }
    if (command.action == Action::Apply) {
        command.preset = operands[1];
        if (command.preset.empty()) throw UsageError(std::string(texts::kEmptyPreset));
    }
    if (command.action == Action::Set) {
        for (auto operand = operands.begin() + 1; operand != operands.end(); ++operand) {
            const Assignment assignment = parseAssignment(*operand);
            // Compared by number, so "5=1" and "05=2" clash, as do a field's number and its key.
            // The list therefore never grows beyond the number of fields, and the repeated search
            // stays short.
            for (const Assignment& earlier : command.assignments) {
                if (earlier.field == assignment.field) throw UsageError(texts::givenMoreThanOnce(assignment.field));
            }
            command.assignments.push_back(assignment);
        }
    }
}

} // namespace

// A name made only of digits is always taken as a number and never looked up as a key. Returns
// null when no field matches.
const Field* namedField(std::string_view name) {
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) return fieldByKey(name);
    const auto number = fieldNumber(name);
    return number ? &fieldByNumber(*number) : nullptr;
}

bool mayBeAKey(std::string_view name) {
    // One ASCII letter anywhere is enough, so "5x" passes.
    return std::any_of(name.begin(), name.end(), [](char c) { return lowerAscii(c) >= 'a' && lowerAscii(c) <= 'z'; });
}

CommandLine parseArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw UsageError(std::string(texts::kNoCommand));
    const std::string& name = arguments[0];
    if (name == "--help" || name == "--version") {
        if (arguments.size() > 1) throw UsageError(texts::takesNothingAfter(name));
        return commandFor(name == "--help" ? Action::Help : Action::Version);
    }
    const auto form = std::find_if(std::begin(kCommandForms), std::end(kCommandForms),
                                   [&](const CommandForm& candidate) { return candidate.name == name; });
    if (form == std::end(kCommandForms)) throw UsageError(texts::unknownCommand(name));

    CommandLine command = commandFor(form->action);
    command.writes = form->writes;
    std::vector<std::string> operands;
    bool optionsEnded = false; // after "--" everything is an operand, such as a path that starts with "--"
    for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument) {
        if (!optionsEnded && *argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || argument->compare(0, 2, "--") != 0) {
            operands.push_back(*argument);
        } else if (*argument == "--help") {
            return commandFor(Action::Help);
        } else {
            const std::size_t equals = argument->find('=');
            const std::string_view given = std::string_view(*argument).substr(0, equals);
            const Option* option = optionNamed(*form, given);
            if (!option || (equals != std::string::npos && !option->takeValue))
                throw UsageError(texts::noSuchOption(name, *argument));
            if (!option->takeValue) {
                command.*(option->flag) = true;
            } else if (equals != std::string::npos) {
                option->takeValue(command, std::string_view(*argument).substr(equals + 1));
            } else {
                option->takeValue(command, ++argument == arguments.end() ? std::string_view() : *argument);
            }
        }
    }
    if (operands.size() < form->minOperands || operands.size() > form->maxOperands)
        throw UsageError(texts::wrongNumberOfArguments(name));
    if (command.json && command.ini) throw UsageError(texts::eitherOption(name, kJson.name, kIni.name));
    // JSON gives every entry already.
    if (command.json && command.all) throw UsageError(texts::eitherOption(name, kJson.name, kAll.name));
    readOperands(command, operands);
    return command;
}

} // namespace quelltide::cli
