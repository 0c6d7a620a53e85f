#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace quelltide::ui {

struct FileChoiceSettings {
    std::string_view title;
    std::string_view filterName;
    std::string_view filterPattern;
    std::string_view initialFolder;
    std::string presetPath;
};

// The system's open-file dialog for one file: the full path chosen (UTF-8),
// or none when the user cancelled. Existence is not checked, the read-only
// box is hidden, the dialog can be resized, and the current folder is left
// where the choice put it.
std::optional<std::string> chooseFileToOpen(HWND owner, const FileChoiceSettings& settings);

} // namespace quelltide::ui
