#pragma once

#include <string>
#include <string_view>

namespace quelltide::cli {

// What may not reach a terminal as it is: a control character (C0, DEL, C1)
// can make the terminal act rather than show it (ESC [ 2 J clears the
// screen), and a format character (Unicode's category Cf: the bidirectional
// controls above all) can reorder or hide what the terminal shows.
bool isUnsafeOnTerminal(char32_t codePoint);

// `text` with each byte of a character that is unsafe on a terminal and each
// byte that is not part of valid UTF-8 shown as "\xHH"; the rest as it is.
std::string shownSafely(std::string_view text);

} // namespace quelltide::cli
