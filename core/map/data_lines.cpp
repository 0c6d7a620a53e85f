#include "core/map/data_lines.h"

#include <algorithm>
#include <array>

namespace quelltide {

namespace {

// Large enough that a data file of the game takes a few dozen reads, small
// enough to stand on the stack of a reader that reads another file within one.
constexpr std::size_t kReadPieceSize = 16 * 1024;

// Which bytes separate words, as a table: the readers test every byte of every line.
constexpr std::array<bool, 256> blankTable(bool commas) {
    std::array<bool, 256> blank{};
    for (const char c : {' ', '\t', '\r', '\v', '\f'})
        blank[static_cast<unsigned char>(c)] = true;
    blank[static_cast<unsigned char>(',')] = commas;
    return blank;
}
constexpr std::array<bool, 256> kBlanks = blankTable(true);
constexpr std::array<bool, 256> kSpaces = blankTable(false);

// One comparison a byte rather than two: the readers test every byte of every line.
bool isDigit(char c) {
    return static_cast<unsigned>(c - '0') < 10u;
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
        const std::string_view head = piece.substr(0, lineFeed);
        if (lineFeed == std::string_view::npos) {
            pendingOverflowed_ = !keep(head) || pendingOverflowed_;
            return true;
        }
        piece.remove_prefix(lineFeed + 1);
        bool wanted = false;
        if (pendingSize_ == 0 && !pendingOverflowed_) {
            wanted = deliver(head, false);
        } else {
            const bool overflowed = !keep(head) || pendingOverflowed_;
            wanted = deliver(pending(), overflowed);
            pendingSize_ = 0;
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
    if (stopped_ || (pendingSize_ == 0 && !pendingOverflowed_)) return;
    stopped_ = !deliver(pending(), pendingOverflowed_);
    pendingSize_ = 0;
    pendingOverflowed_ = false;
}

// Only the bytes a line can keep are held over: a line of any length takes the same memory.
bool LineSplitter::keep(std::string_view bytes) {
    const std::size_t kept = std::min(bytes.size(), pending_.size() - pendingSize_);
    std::copy_n(bytes.data(), kept, pending_.data() + pendingSize_);
    pendingSize_ += kept;
    return kept == bytes.size();
}

bool LineSplitter::deliver(std::string_view raw, bool overflowed) {
    bool cut = overflowed;
    if (!cut && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kMaxLineLength) {
        cut = true;
        raw = raw.substr(0, kMaxLineLength);
    }
    return reader_.line({raw, ++lines_, cut});
}

void readLines(std::string_view text, LineReader& reader) {
    LineSplitter splitter(reader);
    if (splitter.feed(text)) splitter.finish();
}

void readLines(PlatformFile& file, LineReader& reader) {
    LineSplitter splitter(reader);
    // Left uninitialised: a read fills what the splitter sees.
    std::array<char, kReadPieceSize> buffer;
    for (;;) {
        const std::size_t count = file.read(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
        if (count == 0) break;
        if (!splitter.feed(std::string_view(buffer.data(), count))) return;
    }
    splitter.finish();
}

bool isSpace(char c) {
    return kSpaces[static_cast<unsigned char>(c)];
}

bool isBlank(char c) {
    return kBlanks[static_cast<unsigned char>(c)];
}

std::string_view withoutComment(std::string_view text, char mark) {
    return text.substr(0, text.find(mark));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

Words::Words(std::string_view text, Separators separators)
    : rest_(text), separators_(separators == Separators::Blanks ? kBlanks.data() : kSpaces.data()) {}

std::optional<std::string_view> Words::next() {
    const std::string_view text = rest();
    if (text.empty()) return std::nullopt;
    std::size_t length = 1;
    while (length < text.size() && !separates(text[length]))
        ++length;
    rest_.remove_prefix(length);
    return std::string_view(text.data(), length);
}

std::string_view Words::rest() {
    std::size_t separators = 0;
    while (separators < rest_.size() && separates(rest_[separators]))
        ++separators;
    rest_.remove_prefix(separators);
    return rest_;
}

std::optional<std::int32_t> parseModelId(std::string_view word) {
    if (word.empty() || digitsAt(word) != word.size()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        value = value * 10 + (c - '0');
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
    if (digits == 0) return false;
    if (word.empty()) return true;
    if (word.front() != 'e' && word.front() != 'E') return false;
    word.remove_prefix(1);
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
    return !word.empty() && digitsAt(word) == word.size();
}

} // namespace quelltide
