#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/window_operations.h"

namespace quelltide::ui {

// The system's open-file dialog for one file: the full path chosen (UTF-8),
// or none when the user cancelled. Existence is not checked, the read-only
// box is hidden, the dialog can be resized, and the current folder is left
// where the choice put it.
std::optional<std::string> chooseFileToOpen(HWND owner, const FileChoiceSettings& settings);

} // namespace quelltide::ui
