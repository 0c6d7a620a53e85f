/*
 * Asks Windows for a module's path with a buffer that grows until the path fits, and cuts a path
 * after its last slash or backslash to get its folder.
 */
#include "core/platform/win32/module_path.h"

#include "core/platform/win32/failure.h"

namespace quelltide::win32 {

std::wstring modulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) throwLastError("Cannot find the program's own path");
        // A path that fills the buffer may have been cut.
        if (length < path.size()) return path.substr(0, length);
        // The buffer doubles from MAX_PATH: 260, 520, 1040 characters.
        path.resize(path.size() * 2);
    }
}

std::wstring folderOf(const std::wstring& path) {
    const auto separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

} // namespace quelltide::win32
