// The integer conversion of a limit text: any byte string either gives a value
// or the conversion error naming the whole text, exactly as a second,
// independent reading of the grammar on top of the C library decides.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/properties.h"

namespace quelltide::fuzz {
namespace {

// The grammar read the plain way: blanks, a sign, a hexadecimal prefix or
// none, then digits whose value strtoull gives.
std::optional<std::int32_t> referenceValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::string_view digits = text.substr(at);
    int base = 10;
    if (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X") {
        base = 16, digits.remove_prefix(2);
    } else if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
        base = 16, digits.remove_prefix(1);
    }
    const char* allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;

    errno = 0;
    const std::string copy(digits);
    const unsigned long long magnitude = std::strtoull(copy.c_str(), nullptr, base);
    if (errno == ERANGE) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull) return std::nullopt;
        const std::uint32_t bits =
            negative ? 0u - static_cast<std::uint32_t>(magnitude) : static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(static_cast<std::int64_t>(bits) - (bits >> 31) * 0x100000000ll);
    }
    if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

} // namespace
} // namespace quelltide::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelltide;
    using namespace quelltide::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto value = parsedOrChecked(text);
    FUZZ_CHECK(value == referenceValue(text));
    if (!value) return 0;

    // Blanks lead, never trail.
    FUZZ_CHECK(parsedOrChecked(" " + text) == value);
    FUZZ_CHECK(!parsedOrChecked(text + " "));

    // The value's display, converted again, gives the same value.
    const std::string shown = decimalText(*value);
    FUZZ_CHECK(isCanonicalDecimal(shown));
    FUZZ_CHECK(parsedOrChecked(shown) == value);
    const Field& fourBytes = fieldByNumber(3);
    FUZZ_CHECK(displayText(fourBytes, saveBytes(fourBytes, text)) == shown);
    return 0;
}
