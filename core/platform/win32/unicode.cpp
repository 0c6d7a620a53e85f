/*
 * Converts between UTF-8 and UTF-16 in two passes: the first validates and measures, the second
 * fills a string of that length. Invalid input throws after the first pass, and empty input
 * returns early because the Windows converters reject a length of zero.
 */
#include "core/platform/win32/unicode.h"

#include <windows.h>

#include "core/platform/errors.h"

namespace quelltide::win32 {

namespace {

// The text as printable ASCII, the bytes of anything else as \xNN.
std::string escaped(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : bytes) {
        // Plain char may be signed, which would make the digit index below negative for bytes from
        // 0x80 up.
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F) {
            out += byte;
        } else {
            out += "\\x";
            // Byte 0xC3 has the halves 12 and 3 and comes out as \xC3.
            out += kDigits[code >> 4];
            out += kDigits[code & 0x0F];
        }
    }
    return out;
}

} // namespace

std::wstring toUtf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) throw Error("'" + escaped(utf8) + "' is not valid UTF-8");
    // The input length is passed explicitly, so the count includes no terminating null.
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string toUtf8(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) throw Error("A text holds a UTF-16 surrogate without its pair");
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

} // namespace quelltide::win32
