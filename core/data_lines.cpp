/*
 * Cuts data text into numbered lines for a LineReader and supplies the helpers that take such a
 * line apart. Pieces of any size go through LineSplitter::feed, which holds an unfinished line
 * over to the next piece, and finish then delivers a last line that has no line feed. Once the
 * reader answers false, the splitter stays stopped and delivers nothing more. The word and number
 * helpers work on views into the line, so they copy nothing except where a lower-case string is
 * built.
 */
#include "data_lines.h"

#include <algorithm>
#include <vector>

namespace quelltide {

namespace {

// Large enough that a data file of the game takes a few reads, small enough
// to be nothing beside the program.
constexpr std::size_t kReadPieceSize = 64 * 1024;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Unlike std::tolower, this does not depend on the locale and is well defined for bytes above 127.
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the run of digits at the start of `text`.
std::size_t digitsAt(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    return count;
}

} // namespace

bool LineSplitter::feed(std::string_view piece) {
    if (stopped_) return false;
    while (!piece.empty()) {
        const std::size_t lineFeed = piece.find('\n');
        // Without a line feed the position is npos, and substr then gives the whole piece.
        const std::string_view head = piece.substr(0, lineFeed);
        // Only the bytes a line can keep are held over: a line of any length takes the same memory.
        const std::size_t room = kMaxLineLength + 1 - pending_.size();
        if (lineFeed == std::string_view::npos) {
            // One byte more than the limit is kept, so that a carriage return after a line of
            // exactly kMaxLineLength bytes can still be taken off in deliver instead of making the
            // line count as cut. pending_ thus never exceeds kMaxLineLength + 1, and room cannot
            // fall below zero.
            pending_.append(head.substr(0, room));
            pendingOverflowed_ = pendingOverflowed_ || head.size() > room;
            return true;
        }
        piece.remove_prefix(lineFeed + 1);
        bool wanted = false;
        // A line that lies whole within the piece is delivered straight from it, without a copy.
        if (pending_.empty() && !pendingOverflowed_) {
            wanted = deliver(head, false);
        } else {
            pending_.append(head.substr(0, room));
            wanted = deliver(pending_, pendingOverflowed_ || head.size() > room);
            // The view just delivered points into pending_, so a reader must copy what it wants to
            // keep beyond the call.
            pending_.clear();
            pendingOverflowed_ = false;
        }
        if (!wanted) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

void LineSplitter::finish() {
    // Text that ends in a line feed has nothing pending and gets no extra empty line: "a\nb" and
    // "a\nb\n" both give two lines.
    if (stopped_ || (pending_.empty() && !pendingOverflowed_)) return;
    stopped_ = !deliver(pending_, pendingOverflowed_);
    pending_.clear();
    pendingOverflowed_ = false;
}

bool LineSplitter::deliver(std::string_view raw, bool overflowed) {
    bool cut = overflowed;
    // With bytes already dropped, the last one kept is not the line's end, so a carriage return
    // there is left in place.
    if (!cut && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kMaxLineLength) {
        cut = true;
        raw = raw.substr(0, kMaxLineLength);
    }
    // Cut lines are counted too, so the numbers keep matching the file.
    return reader_.line({raw, ++lines_, cut});
}

void readLines(std::string_view text, LineReader& reader) {
    LineSplitter splitter(reader);
    if (splitter.feed(text)) splitter.finish();
}

void readLines(PlatformFile& file, LineReader& reader) {
    LineSplitter splitter(reader);
    std::vector<std::uint8_t> buffer(kReadPieceSize);
    for (;;) {
        const std::size_t count = file.read(buffer.data(), buffer.size());
        // A read of zero bytes ends the file; only then may the pending line be taken as complete.
        if (count == 0) break;
        // The rest of the file is not read once the reader wants no more.
        if (!splitter.feed(std::string_view(reinterpret_cast<const char*>(buffer.data()), count))) return;
    }
    splitter.finish();
}

// The line feed is not among these characters, since the splitter has already removed it from the
// lines it delivers.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isBlank(char c) {
    return c == ',' || isSpace(c);
}

std::string_view withoutComment(std::string_view text, char mark) {
    // When the mark is absent, find gives npos and the whole text is returned.
    return text.substr(0, text.find(mark));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> Words::next() {
    const std::string_view text = rest();
    // Nothing but blanks left means no more words. A run of blanks separates only once, so with
    // isBlank "a,,b" gives "a" and "b" with no empty word between them.
    if (text.empty()) return std::nullopt;
    const auto end = std::find_if(text.begin(), text.end(), blank_);
    const auto length = static_cast<std::size_t>(end - text.begin());
    rest_ = text.substr(length);
    return text.substr(0, length);
}

// Drops the leading blanks for good, so calling it again gives the same text; trailing blanks
// stay.
std::string_view Words::rest() {
    while (!rest_.empty() && blank_(rest_.front()))
        rest_.remove_prefix(1);
    return rest_;
}

bool sameWordIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because this form of std::equal does not check where b
    // ends.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

std::string lowerCaseWord(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
    return lower;
}

std::optional<std::int32_t> parseModelId(std::string_view word) {
    // Signs, blanks and trailing characters are refused, so "-1" and "12a" give none.
    if (word.empty() || digitsAt(word) != word.size()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        value = value * 10 + (c - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the word is:
        // 2147483647 passes, 2147483648 does not.
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool isDecimalNumber(std::string_view word) {
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
    std::size_t digits = digitsAt(word);
    word.remove_prefix(digits);
    if (!word.empty() && word.front() == '.') {
        word.remove_prefix(1);
        const std::size_t fraction = digitsAt(word);
        digits += fraction;
        word.remove_prefix(fraction);
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) return false;
    if (word.empty()) return true;
    if (word.front() != 'e' && word.front() != 'E') return false;
    word.remove_prefix(1);
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
    // An exponent needs at least one digit and nothing after it, so "1e-5" passes while "1e" and
    // "1e5x" do not.
    return !word.empty() && digitsAt(word) == word.size();
}

} // namespace quelltide
