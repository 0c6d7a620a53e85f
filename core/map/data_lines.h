#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/file_system.h"

namespace quelltide {

// The game's data files are text of one entry a line. Their bytes are read as
// Windows-1251, and the reading is bounded: a line keeps at most this many
// bytes, the length of the game's own line buffer, and loses the rest.
inline constexpr std::size_t kMaxLineLength = 256;

struct DataLine {
    std::string_view text; // without its line break; at most kMaxLineLength bytes
    std::uint64_t number;  // from 1
    bool cut;              // the line was longer, and `text` is its start
};

// Takes the lines of one file, one at a time, in order.
class LineReader {
public:
    virtual ~LineReader() = default;
    // False when the file ends here for this reader, whatever follows.
    virtual bool line(const DataLine& line) = 0;
};

// Cuts text that arrives in pieces of any size into lines. A line ends at LF;
// a CR before the LF belongs to the line break, so CRLF and LF files read
// alike. Text after the last LF is a last line.
class LineSplitter {
public:
    explicit LineSplitter(LineReader& reader) : reader_(reader) {}

    // False once the reader wants no more lines.
    bool feed(std::string_view piece);
    // Hands over the last line, when the text does not end with a line break.
    void finish();

private:
    bool deliver(std::string_view raw, bool overflowed);
    // Keeps what fits of `bytes` after what is pending; false when some did not fit.
    bool keep(std::string_view bytes);
    std::string_view pending() const { return std::string_view(pending_.data(), pendingSize_); }

    LineReader& reader_;
    // The start of a line that a piece cut off: at most kMaxLineLength + 1
    // bytes, one more than a line keeps, so that a CR of the line break fits.
    std::array<char, kMaxLineLength + 1> pending_;
    std::size_t pendingSize_ = 0;
    bool pendingOverflowed_ = false;
    std::uint64_t lines_ = 0;
    bool stopped_ = false;
};

// Every line of `text`, as a file of those bytes would give them.
void readLines(std::string_view text, LineReader& reader);

// Every line of an open file, read from where it stands in pieces of a fixed
// size, so that a file of any size takes the same memory. I/O errors throw.
void readLines(PlatformFile& file, LineReader& reader);

// Blanks between the words of a line: spaces, tabs, the CR of a line break
// read as part of a line, and the commas that most data lines use as well.
bool isBlank(char c);
// The same without the comma, for the level files, whose paths may hold one.
bool isSpace(char c);

// `text` up to the first `mark`, which starts a comment.
std::string_view withoutComment(std::string_view text, char mark);
// `text` without spaces (not commas) at either end.
std::string_view trimmed(std::string_view text);

enum class Separators {
    Blanks, // isBlank: spaces and commas
    Spaces, // isSpace
};

// The words of a line, one at a time.
class Words {
public:
    explicit Words(std::string_view text, Separators separators = Separators::Blanks);
    std::optional<std::string_view> next();
    // What follows the words taken so far, without the separators before it.
    std::string_view rest();

private:
    bool separates(char c) const { return separators_[static_cast<unsigned char>(c)]; }

    std::string_view rest_;
    const bool* separators_; // a table of the 256 byte values
};

// Text of a data file (a line, a word, a path) is Windows-1251, shown as
// UTF-8 (windows1251ToUtf8). Words of the formats (section names, directives,
// model names) compare without regard to the case of the letters A to Z
// (equalIgnoringAsciiCase).

// A model id: decimal digits only, at most INT32_MAX.
std::optional<std::int32_t> parseModelId(std::string_view word);
// A decimal number as the game writes coordinates: a sign, digits with a
// point, an exponent ("-12.5", "1e3", ".5"). No other forms.
bool isDecimalNumber(std::string_view word);

} // namespace quelltide
