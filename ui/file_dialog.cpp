#include "ui/file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "core/platform/win32/failure.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"
#include "ui/texts.h"

namespace quelltide::ui {

namespace {

// The common dialogs' library is loaded at the first file choice, not at
// start-up, where importing it would slow every start for a dialog that
// many runs open once or never.
struct CommonDialogs {
    decltype(&GetOpenFileNameW) getOpenFileName;
    decltype(&CommDlgExtendedError) extendedError;
};

template <class Function> Function entry(HMODULE library, const char* name) {
    // The conversion from FARPROC is how every loaded function is reached.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(win32::check(GetProcAddress(library, name), texts::kCannotLoadFileDialog)));
}

const CommonDialogs& commonDialogs() {
    static const win32::LibraryHandle library(
        win32::check(LoadLibraryW(L"comdlg32.dll"), texts::kCannotLoadFileDialog));
    static const CommonDialogs dialogs{entry<decltype(&GetOpenFileNameW)>(library.get(), "GetOpenFileNameW"),
                                       entry<decltype(&CommDlgExtendedError)>(library.get(), "CommDlgExtendedError")};
    return dialogs;
}

} // namespace

std::optional<std::string> chooseFileToOpen(HWND owner, const FileChoiceSettings& settings) {
    const CommonDialogs& dialogs = commonDialogs();
    // Filter entries are "name\0pattern\0", and the list ends with one more '\0'.
    std::wstring filter = win32::toUtf16(settings.filterName);
    filter += L'\0';
    filter += win32::toUtf16(settings.filterPattern);
    filter += L'\0';
    const std::wstring title = win32::toUtf16(settings.title);
    const std::wstring initialFolder = win32::toUtf16(settings.initialFolder);

    // Room for the longest path Windows knows.
    std::vector<wchar_t> path(32768, L'\0');
    const std::wstring preset = win32::toUtf16(settings.presetPath);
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
    if (dialogs.getOpenFileName(&dialog)) return win32::toUtf8(path.data());

    // A failing dialog is not the user's refusal, which would end the program.
    if (const DWORD code = dialogs.extendedError())
        throw win32::Win32Error(std::string(texts::kFileDialogFailed), static_cast<int>(code));
    return std::nullopt;
}

} // namespace quelltide::ui
