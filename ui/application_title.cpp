#include "ui/application_title.h"

#include <windows.h>

#include <vector>

namespace quelltide::ui {

std::wstring defaultTitle(std::wstring_view executablePath) {
    const auto folderEnd = executablePath.find_last_of(L"\\/");
    std::wstring title(executablePath.substr(folderEnd == std::wstring_view::npos ? 0 : folderEnd + 1));
    title = title.substr(0, title.find(L'.'));
    if (title.empty()) return title;
    CharUpperBuffW(title.data(), 1);
    CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    return title;
}

std::wstring executablePath() {
    std::vector<wchar_t> path(MAX_PATH);
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

} // namespace quelltide::ui
