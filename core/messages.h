#pragma once

#include <optional>
#include <string>
#include <string_view>

// The words that the window and the command line both show, in UTF-8. Each
// front end words every other failure itself.
namespace quelltide::messages {

// The message of an I/O error of this code: the table's, or "I/O error N".
std::string ioErrorMessage(int code);
// The table's message for the code, or none when the table lacks it.
std::optional<std::string_view> ioErrorTableMessage(int code);

// A field text that is not an integer, the text given as UTF-8:
// "'5x' is not a valid integer value".
std::string notAnInteger(std::string_view utf8Text);

// An executable of a size that no supported build has.
inline constexpr std::string_view kUnsupportedSize = "Данный EXE не поддерживается в этой версии аджустера";

} // namespace quelltide::messages
