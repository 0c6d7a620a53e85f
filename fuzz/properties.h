#pragma once

// What the fuzz targets share: a check that stops the run with a report, and
// the facts about the conversions that hold for every field text.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/executable/conversions.h"
#include "core/executable/failures.h"
#include "core/executable/field_table.h"
#include "core/text/windows1251.h"

namespace quelltide::fuzz {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? void() : ::quelltide::fuzz::fail(#condition, __FILE__, __LINE__))

// A check of a target's own that walks the program's whole output: its
// branches are no coverage of the program, and instrumenting them would cost
// a good part of every run.
#define FUZZ_UNCOVERED __attribute__((no_sanitize("coverage")))

// The field that the first input byte picks.
inline const Field& pickField(unsigned char selector) {
    return kFields[selector % kFields.size()];
}

// A decimal text with no blank, no plus, no leading zero, "-" only before a non-zero magnitude.
inline bool isCanonicalDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
           (digits.front() != '0' || (digits == "0" && !negative));
}

// The conversion error names the whole text, byte for byte, between
// apostrophes. An edit box cannot hold a zero byte, and a message is a C
// string: of a text with a zero byte, the message keeps the part before it.
inline void checkNamesWholeText(const ConvertError& error, std::string_view text) {
    std::string_view message = error.what();
    const std::size_t zero = text.find('\0');
    if (zero == std::string_view::npos) {
        constexpr std::string_view kTail = "' is not a valid integer value";
        FUZZ_CHECK(message.size() >= kTail.size() && message.substr(message.size() - kTail.size()) == kTail);
        message.remove_suffix(kTail.size());
    }
    FUZZ_CHECK(!message.empty() && message.front() == '\'');
    const auto named = utf8ToWindows1251(message.substr(1));
    FUZZ_CHECK(named && *named == text.substr(0, zero));
}

// The integer conversion's value, or none after checking its error.
inline std::optional<std::int32_t> parsedOrChecked(std::string_view text) {
    try {
        return parseInteger(text);
    } catch (const ConvertError& error) {
        checkNamesWholeText(error, text);
        return std::nullopt;
    }
}

} // namespace quelltide::fuzz
