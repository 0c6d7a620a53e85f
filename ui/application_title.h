#pragma once

#include <string>
#include <string_view>

namespace quelltide::ui {

// The title before start-up sets it: the executable's file name without its
// folder, cut at its first full stop, with a capital first letter and the
// rest in lower case (quelltide.exe gives Quelltide, MY.TOOL.EXE gives My).
std::wstring defaultTitle(std::wstring_view executablePath);

} // namespace quelltide::ui
