#pragma once

#include <string>
#include <string_view>

namespace quelltide::cli {

// What may reach a terminal as it is. A control character (C0, DEL, C1) can
// make the terminal act rather than show it: ESC [ 2 J clears the screen.
bool isControlCharacter(char32_t codePoint);

// `text` with each byte of a control character and each byte that is not
// part of valid UTF-8 shown as "\xHH"; the rest as it is.
std::string shownSafely(std::string_view text);

} // namespace quelltide::cli
