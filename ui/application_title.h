#pragma once

#include <string>
#include <string_view>

namespace quelltide::ui {

// The caption of every message box and error box once start-up has set it.
inline constexpr std::string_view kApplicationTitle = "GTA III Quelltide";

// The title before start-up sets it: the executable's file name without its
// folder, cut at its first full stop, with a capital first letter and the
// rest in lower case (quelltide.exe gives Quelltide, MY.TOOL.EXE gives My).
std::wstring defaultTitle(std::wstring_view executablePath);

// The full path of this process's executable.
std::wstring executablePath();

} // namespace quelltide::ui
