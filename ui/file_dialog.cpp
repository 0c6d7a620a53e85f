#include "ui/file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "ui/text.h"

namespace quelltide::ui {

std::optional<std::string> chooseFileToOpen(HWND owner, const FileChoiceSettings& settings) {
    // Filter entries are "name\0pattern\0", and the list ends with one more '\0'.
    std::wstring filter = widen(settings.filterName);
    filter += L'\0';
    filter += widen(settings.filterPattern);
    filter += L'\0';
    const std::wstring title = widen(settings.title);
    const std::wstring initialFolder = widen(settings.initialFolder);

    // Room for the longest path Windows knows.
    std::vector<wchar_t> path(32768, L'\0');
    const std::wstring preset = widen(settings.presetPath);
    preset.copy(path.data(), std::min(preset.size(), path.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (GetOpenFileNameW(&dialog)) return narrow(path.data());

    // A failing dialog is not the user's refusal, which would end the program.
    if (const DWORD code = CommDlgExtendedError())
        throw Error("The file dialog failed with error " + std::to_string(code));
    return std::nullopt;
}

} // namespace quelltide::ui
