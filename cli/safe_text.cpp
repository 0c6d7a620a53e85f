#include "safe_text.h"

#include <cstdio>

#include "core/utf8.h"

namespace quelltide::cli {

namespace {

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += escape;
    }
}

} // namespace

bool isControlCharacter(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

std::string shownSafely(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const auto codePoint = nextUtf8(text, pos);
        // A byte that starts no valid sequence is escaped alone; the next one may start one.
        if (!codePoint) pos = start + 1;
        const std::string_view bytes = text.substr(start, pos - start);
        if (!codePoint || isControlCharacter(*codePoint))
            appendEscaped(out, bytes);
        else
            out += bytes;
    }
    return out;
}

} // namespace quelltide::cli
