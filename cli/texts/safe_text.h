#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelltide::cli::texts {

// What may not reach a terminal as it is: a control character (C0, DEL, C1)
// can make the terminal act rather than show it (ESC [ 2 J clears the
// screen), and a format character (Unicode's category Cf: the bidirectional
// controls above all) can reorder or hide what the terminal shows.
bool isUnsafeOnTerminal(char32_t codePoint);

// `text` with each byte of a character that is unsafe on a terminal and each
// byte that is not part of valid UTF-8 shown as "\xHH"; the rest as it is.
std::string shownSafely(std::string_view text);

// After a piece of input that a line cuts, and before how many more a line counts: "…".
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The most characters of input that a line quotes: a longer input is cut.
inline constexpr std::size_t kQuoteCut = 80;

// Input as a line quotes it, the one way every piece of input gets into a
// message: shownSafely in single quotes ("'5x'", "'\x1B[2J'"). When that would
// show more than kQuoteCut characters (an escape counts as the four it
// shows), it shows the first ones, never half an escape, then "…", and after
// the quotes the input's whole length: "'aaaa…' (1,048,576 bytes)". So a
// message never carries a raw input byte, a zero byte included, nor grows
// with its input.
std::string quoted(std::string_view input);

// A name read from the executable or the data, as a line shows it without
// quotes: shownSafely while that shows at most kQuoteCut characters, and as
// quoted() cuts it past that, so that no line grows with what a file holds.
std::string shownBounded(std::string_view text);

// The most characters of a path of the game's data that a line shows.
inline constexpr std::size_t kPathShown = 60;

// A path of the game's data as a line shows it: shownSafely, and past
// kPathShown characters "…" and its last ones, never half an escape, for the
// end of a path names its file.
std::string shownPath(std::string_view path);

} // namespace quelltide::cli::texts
