/*
 * Converts between UTF-8 bytes and code points, one character at a time. The decoder is the strict
 * side: it reads the length from the lead byte, gathers the trailing bytes and then rejects values
 * that this length may not carry. The validity check merely runs it to the end of the text, so
 * both share one definition of valid. The encoder checks nothing and relies on being given a
 * scalar value.
 */
#include "core/text/utf8.h"

namespace quelltide {

std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos) {
    // Read without a bounds check: the caller ensures that pos is below text.size().
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int trailing = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1;
        // The smallest value that needs this length; a lower result is an overlong form, as C0 80
        // would be for 0.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 trailing bytes. E2 82 AC starts with
    // 2 and grows to 0x82, then 0x20AC.
    char32_t cp = lead & (0x3Fu >> trailing);
    for (int i = 0; i < trailing; ++i) {
        if (pos >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[pos++]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0416 gives D0 96: 0x416 >> 6 is 0x10, and its low six bits are 0x16.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!nextUtf8(text, pos)) return false;
    return true;
}

} // namespace quelltide
