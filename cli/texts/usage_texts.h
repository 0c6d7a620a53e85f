#pragma once

#include <string>
#include <string_view>

// The usage, and what the command line says of arguments that do not fit it.
namespace quelltide::cli::texts {

extern const std::string_view kUsage;

inline constexpr std::string_view kNoCommand = "no command given";
std::string takesNothingAfter(std::string_view option);
std::string unknownCommand(std::string_view name);
std::string noSuchOption(std::string_view command, std::string_view option);
std::string wrongNumberOfArguments(std::string_view command);
inline constexpr std::string_view kEmptyPath = "PATH is empty: give gta3.exe or the folder that holds it";
inline constexpr std::string_view kEmptyPreset = "PRESET is empty: give a preset's file, or - for standard input";
std::string notAnAssignment(std::string_view operand);
// "unknown field 'treatables'; did you mean 'treadables'?"
std::string unknownField(std::string_view key, std::string_view nearest);
std::string eitherOption(std::string_view command, std::string_view one, std::string_view other);
std::string givenMoreThanOnce(int field);
std::string notAResetGroup(std::string_view word);
std::string notAMargin(std::string_view text);
std::string argumentWithoutUtf8Form(int index);

} // namespace quelltide::cli::texts
