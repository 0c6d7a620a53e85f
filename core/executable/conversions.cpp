/*
 * Converts between the bytes of a field in the executable and the text that a user sees or types.
 * displayText turns bytes into text, and saveBytes turns text back into bytes, passing limits
 * through parseInteger. Both directions treat integers as little-endian and share the field's kind
 * to choose between number and name. The hexadecimal helpers serve the integer parser and callers
 * that need bytes or numbers in that form.
 */
#include "core/executable/conversions.h"

#include <optional>

#include "core/executable/failures.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Reads the digits of `text` in `base` into a magnitude, giving none when
// there is no digit, a character that is not a digit, or a value above `limit`.
std::optional<std::uint64_t> parseMagnitude(std::string_view digits, unsigned base, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const auto digit = hexDigitValue(c);
        // hexDigitValue also knows letters, so the base check is what refuses "1a" as a decimal
        // number.
        if (!digit || static_cast<unsigned>(*digit) >= base) return std::nullopt;
        value = value * base + static_cast<unsigned>(*digit);
        // Checking after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum cannot wrap on a long text.
        if (value > limit) return std::nullopt;
    }
    return value;
}

// Subtracts 2^32 in 64 bits when the top bit is set: 0xFFFFFFFF becomes 4294967295 - 4294967296 =
// -1.
std::int32_t fromTwosComplement(std::uint32_t bits) {
    return bits <= 0x7FFFFFFFu ? static_cast<std::int32_t>(bits)
                               : static_cast<std::int32_t>(static_cast<std::int64_t>(bits) - 0x100000000LL);
}

std::optional<std::int32_t> tryParseInteger(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return std::nullopt;
    bool negative = false;
    // The position moves past either sign, but only a minus sets the flag. A second sign or a
    // blank after it fails later as a non-digit.
    if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
    const std::string_view rest = text.substr(pos);

    std::size_t prefixLength = 0;
    // The two-character prefix needs its own test, because a lone "0" must remain a decimal
    // number. A prefix with no digits after it is refused by parseMagnitude.
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        prefixLength = 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        prefixLength = 1;
    }

    if (prefixLength > 0) {
        const auto bits = parseMagnitude(rest.substr(prefixLength), 16, 0xFFFFFFFFu);
        if (!bits) return std::nullopt;
        // A minus sign negates modulo 2^32.
        const auto value = static_cast<std::uint32_t>(*bits);
        // So "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 1.
        return fromTwosComplement(negative ? 0u - value : value);
    }

    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not. The
    // negation below is done in 64 bits because that magnitude has no positive 32-bit form.
    const auto magnitude = parseMagnitude(rest, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!magnitude) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                              : static_cast<std::int64_t>(*magnitude));
}

void appendLittleEndian(Bytes& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::optional<int> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::string hexText(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        // Without the unsigned cast, a byte above 127 could be negative where char is signed and
        // index outside the digit table.
        const auto code = static_cast<unsigned char>(byte);
        out += kHexDigits[code >> 4];
        out += kHexDigits[code & 0x0F];
    }
    return out;
}

// Formatted by hand: a printf of the C runtime would bring its whole formatter,
// floating point included, into every program.
std::string hexNumber(std::uint64_t number) {
    std::string digits;
    // The body runs at least once, so zero gives "0x0". Digits come out lowest first and are
    // therefore put in front.
    do {
        digits.insert(digits.begin(), kHexDigits[number & 0xF]);
        number >>= 4;
    } while (number != 0);
    return "0x" + digits;
}

std::string decimalText(std::int32_t value) {
    return std::to_string(value);
}

std::string displayText(const Field& field, const Bytes& bytes) {
    switch (field.kind) {
    case FieldKind::Int32: {
        std::uint32_t bits = 0;
        // The lowest byte is stored first, so reading starts from the last: 10 27 00 00 in
        // hexadecimal gives 0x2710, shown as 10000. Fewer than four bytes make at() throw.
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | bytes.at(static_cast<std::size_t>(i));
        return decimalText(fromTwosComplement(bits));
    }
    // The byte is taken as unsigned, so 0xFF shows as 255, not -1.
    case FieldKind::Int8: return decimalText(bytes.at(0));
    case FieldKind::Name: break;
    }
    std::string text;
    for (std::uint8_t byte : bytes) {
        // A name ends at its first zero byte, or at the end of the bytes when it fills them all.
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

std::int32_t parseInteger(std::string_view text) {
    if (const auto value = tryParseInteger(text)) return *value;
    // The text is a Windows-1251 byte string, while error messages are UTF-8.
    throw NotAnIntegerError(windows1251ToUtf8(text));
}

Bytes saveBytes(const Field& field, std::string_view text) {
    Bytes bytes;
    bytes.reserve(field.writeWidth);
    if (field.kind == FieldKind::Name) {
        // A name as long as the width or longer leaves no room for a closing zero byte; a shorter
        // one is padded below, which also clears the rest of the old name.
        const std::string_view kept = text.substr(0, field.writeWidth);
        bytes.assign(kept.begin(), kept.end());
        bytes.resize(field.writeWidth, 0);
    } else {
        // Only the low bytes that fit are kept: in a 1-byte field 300 (0x12C) is stored as 0x2C,
        // which shows as 44, and -1 as 0xFF, which shows as 255.
        appendLittleEndian(bytes, static_cast<std::uint32_t>(parseInteger(text)), field.writeWidth);
    }
    return bytes;
}

} // namespace quelltide
