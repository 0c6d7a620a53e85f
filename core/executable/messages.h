#pragma once

#include <string>
#include <string_view>

// The words for a failure of the executable's commands that the window and
// the command line both show, in UTF-8. Each front end words every other
// failure itself; an I/O error's message is the platform's (IoError).
namespace quelltide::messages {

// What follows a field text that is not an integer, in quotes.
inline constexpr std::string_view kNotAnInteger = "is not a valid integer value";

// A field text that is not an integer, the text given as UTF-8:
// "'5x' is not a valid integer value".
std::string notAnInteger(std::string_view utf8Text);

} // namespace quelltide::messages
