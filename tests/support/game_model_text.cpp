#include "tests/support/game_model_text.h"

#include <charconv>
#include <limits>

namespace quelltide::testing::game {

namespace {

// The game reads a line with fgets into 256 bytes: 255 of the file and the zero.
constexpr std::size_t kLineBytes = 255;

// isspace in the C locale.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string textModeBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    return text;
}

std::optional<DataLine> LineReader::next() {
    if (at_ >= bytes_.size()) return std::nullopt;
    const std::size_t start = at_;
    const std::uint64_t physicalLine = physicalLine_;
    // The game keeps 255 bytes; the rest of a longer line is read as the next line.
    while (at_ < bytes_.size() && at_ - start < kLineBytes) {
        if (bytes_[at_++] == '\n') {
            ++physicalLine_;
            break;
        }
    }
    std::string text(bytes_.substr(start, at_ - start));
    text.erase(std::min(text.find('\0'), text.size()));
    // char is signed: every byte 0x80-0xFF is below ' ' too, and becomes a blank.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == ',') c = ' ';
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return DataLine{std::move(text), physicalLine};
}

bool Fields::skipSpace() {
    while (at_ < line_.size() && isSpace(line_[at_]))
        ++at_;
    return at_ < line_.size();
}

Fields& Fields::integer(std::int32_t& out) {
    if (stopped_ || !skipSpace()) return fail();
    std::size_t at = at_;
    const bool negative = line_[at] == '-';
    if (line_[at] == '-' || line_[at] == '+') ++at;
    if (at >= line_.size() || !isDigit(line_[at])) return fail();
    // The old C runtime adds up in 32 bits and wraps, then applies the sign.
    std::uint32_t value = 0;
    for (; at < line_.size() && isDigit(line_[at]); ++at)
        value = value * 10u + static_cast<std::uint32_t>(line_[at] - '0');
    if (negative) value = 0u - value;
    out = static_cast<std::int32_t>(value <= 0x7FFFFFFFu ? static_cast<std::int64_t>(value)
                                                         : static_cast<std::int64_t>(value) - 0x100000000LL);
    return took(at);
}

Fields& Fields::real(float& out) {
    if (stopped_ || !skipSpace()) return fail();
    std::size_t at = at_;
    const bool negative = line_[at] == '-';
    if (line_[at] == '-' || line_[at] == '+') ++at;
    const std::size_t numberStart = at;
    std::size_t digits = 0;
    for (; at < line_.size() && isDigit(line_[at]); ++at)
        ++digits;
    if (at < line_.size() && line_[at] == '.')
        for (++at; at < line_.size() && isDigit(line_[at]); ++at)
            ++digits;
    if (digits == 0) return fail();
    // An exponent counts only with a digit in it; "1e" and "1e+" read as 1.
    if (at < line_.size() && (line_[at] == 'e' || line_[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < line_.size() && (line_[exponent] == '-' || line_[exponent] == '+')) ++exponent;
        if (exponent < line_.size() && isDigit(line_[exponent])) {
            at = exponent;
            while (at < line_.size() && isDigit(line_[at]))
                ++at;
        }
    }
    std::string number(line_.substr(numberStart, at - numberStart));
    if (number[0] == '.') number.insert(0, "0");
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond a double either way: far too large, or a hair above zero.
        const std::size_t e = number.find_first_of("eE");
        value = e != std::string::npos && number[e + 1] == '-' ? 0.0 : std::numeric_limits<double>::infinity();
    }
    (void)end;
    // The C runtime converts to a double and stores it into the float.
    out = static_cast<float>(negative ? -value : value);
    return took(at);
}

Fields& Fields::word(std::string& out) {
    if (stopped_ || !skipSpace()) return fail();
    const std::size_t start = at_;
    std::size_t end = start;
    while (end < line_.size() && !isSpace(line_[end]))
        ++end;
    out.assign(line_.substr(start, end - start));
    return took(end);
}

Fields& Fields::hexadecimal(std::uint32_t& out) {
    if (stopped_ || !skipSpace()) return fail();
    std::size_t at = at_;
    const bool negative = line_[at] == '-';
    if (line_[at] == '-' || line_[at] == '+') ++at;
    if (at + 2 < line_.size() && line_[at] == '0' && (line_[at + 1] == 'x' || line_[at + 1] == 'X') &&
        hexDigit(line_[at + 2]) >= 0)
        at += 2;
    if (at >= line_.size() || hexDigit(line_[at]) < 0) return fail();
    std::uint32_t value = 0;
    for (; at < line_.size() && hexDigit(line_[at]) >= 0; ++at)
        value = value * 16u + static_cast<std::uint32_t>(hexDigit(line_[at]));
    out = negative ? 0u - value : value;
    return took(at);
}

} // namespace quelltide::testing::game
