/*
 * Derives a title from an executable's path by cutting off folder and extensions and lowering the
 * rest.
 */
#include "ui/application_title.h"

#include <windows.h>

namespace quelltide::ui {

std::wstring defaultTitle(std::wstring_view executablePath) {
    const auto folderEnd = executablePath.find_last_of(L"\\/");
    std::wstring title(executablePath.substr(folderEnd == std::wstring_view::npos ? 0 : folderEnd + 1));
    // Without a full stop find gives npos, and the whole name stays.
    title = title.substr(0, title.find(L'.'));
    // The first character keeps its case.
    if (title.size() > 1) CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    return title;
}

} // namespace quelltide::ui
