/*
 * Fetches the system's message for an error code, trims its end and converts it to UTF-8.
 */
#include "core/platform/win32/system_words.h"

#include <string_view>

#include "core/platform/errors.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"

namespace quelltide::win32 {

std::string systemWords(DWORD code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the call stores a pointer to its own memory in text, hence the cast;
    // IGNORE_INSERTS leaves marks like %1 alone, as no arguments are passed.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const LocalMemory<wchar_t*> owned(text);
    if (length == 0 || !text) return {};
    std::wstring_view words(text, length);
    while (!words.empty() &&
           (words.back() == L' ' || words.back() == L'.' || words.back() == L'\r' || words.back() == L'\n'))
        words.remove_suffix(1);
    try {
        return toUtf8(words);
    } catch (const Error&) {
        // Words that cannot be converted count as none.
        return {};
    }
}

} // namespace quelltide::win32
