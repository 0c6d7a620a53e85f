#include "ui/text.h"

#include <windows.h>

#include "core/text/windows1251.h"

namespace quelltide::ui {

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring fieldTextToWide(std::string_view bytes) {
    std::wstring wide;
    wide.reserve(bytes.size());
    // Every Windows-1251 character lies in the Basic Multilingual Plane: one UTF-16 unit each.
    for (const char byte : bytes)
        wide.push_back(static_cast<wchar_t>(windows1251ToCodePoint(static_cast<unsigned char>(byte))));
    return wide;
}

std::string wideToFieldText(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto unit = static_cast<char32_t>(wide[i]);
        // A surrogate pair is one character, and none that Windows-1251 has.
        const bool pair =
            unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
        if (pair) ++i;
        const auto byte = pair ? std::nullopt : codePointToWindows1251(unit);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

} // namespace quelltide::ui
