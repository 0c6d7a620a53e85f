#pragma once

#include <exception>
#include <string>

namespace quelltide::ui {

// What the error box says of a failure that ended a command, in the window's
// words: the message of an I/O error's code, the words of a refused text or
// of a failed window operation, and the window's own for the rest.
std::string failureText(const std::exception& failure);

} // namespace quelltide::ui
