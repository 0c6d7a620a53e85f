#include "core/map/line_values.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace quelltide {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

std::size_t signAt(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '+' || text[at] == '-') ? 1 : 0;
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool LineValues::start() {
    if (failed_) return false;
    rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size()));
    failed_ = rest_.empty();
    return !failed_;
}

template <class T> std::optional<T> LineValues::taken(std::size_t length, T value) {
    rest_.remove_prefix(length);
    ++count_;
    return value;
}

std::optional<std::int32_t> LineValues::integer() {
    if (!start()) return std::nullopt;
    const std::size_t sign = signAt(rest_, 0);
    const std::size_t digits = digitsAt(rest_, sign);
    if (digits == 0) {
        failed_ = true;
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = sign; i < sign + digits; ++i)
        value = value * 10u + static_cast<std::uint32_t>(rest_[i] - '0');
    if (sign == 1 && rest_[0] == '-') value = 0u - value;
    return taken(sign + digits, static_cast<std::int32_t>(value));
}

std::optional<float> LineValues::number() {
    if (!start()) return std::nullopt;
    const std::size_t sign = signAt(rest_, 0);
    std::size_t end = sign;
    std::size_t digits = digitsAt(rest_, end);
    end += digits;
    if (end < rest_.size() && rest_[end] == '.') {
        const std::size_t fraction = digitsAt(rest_, end + 1);
        digits += fraction;
        end += 1 + fraction;
    }
    if (digits == 0) {
        failed_ = true;
        return std::nullopt;
    }
    if (end < rest_.size() && (rest_[end] == 'e' || rest_[end] == 'E')) {
        const std::size_t exponentSign = signAt(rest_, end + 1);
        const std::size_t exponentDigits = digitsAt(rest_, end + 1 + exponentSign);
        if (exponentDigits > 0) end += 1 + exponentSign + exponentDigits;
    }
    // from_chars takes no plus sign; a minus it takes itself.
    const std::size_t from = rest_[0] == '+' ? 1 : 0;
    float value = 0;
    const auto result = std::from_chars(rest_.data() + from, rest_.data() + end, value);
    // Out of a float's range: the C library gives infinity or zero, with its sign.
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = rest_[0] == '-';
        const std::size_t e = rest_.find_first_of("eE", sign);
        const bool tiny = e < end && rest_[e + 1] == '-';
        value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
        if (negative) value = -value;
    }
    return taken(end, value);
}

std::optional<std::string_view> LineValues::word() {
    if (!start()) return std::nullopt;
    const std::size_t length = std::min(rest_.find(' '), rest_.size());
    return taken(length, rest_.substr(0, length));
}

std::optional<std::uint32_t> LineValues::hex() {
    if (!start()) return std::nullopt;
    const std::size_t sign = signAt(rest_, 0);
    std::size_t at = sign;
    if (at + 1 < rest_.size() && rest_[at] == '0' && (rest_[at + 1] == 'x' || rest_[at + 1] == 'X') &&
        at + 2 < rest_.size() && hexDigit(rest_[at + 2]) >= 0)
        at += 2;
    std::uint32_t value = 0;
    const std::size_t first = at;
    for (; at < rest_.size() && hexDigit(rest_[at]) >= 0; ++at)
        value = value * 16u + static_cast<std::uint32_t>(hexDigit(rest_[at]));
    if (at == first) {
        failed_ = true;
        return std::nullopt;
    }
    if (sign == 1 && rest_[0] == '-') value = 0u - value;
    return taken(at, value);
}

int scannedCount(std::string_view text, std::string_view conversions) {
    LineValues values(text);
    for (const char conversion : conversions) {
        const bool read = conversion == 'd'   ? values.integer().has_value()
                          : conversion == 'f' ? values.number().has_value()
                          : conversion == 's' ? values.word().has_value()
                                              : values.hex().has_value();
        if (!read) break;
    }
    return values.count();
}

} // namespace quelltide
