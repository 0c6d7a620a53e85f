#pragma once

#include <string>
#include <string_view>

namespace quelltide::ui {

// The title before start-up sets it: the executable's file name without its
// folder, cut at its first full stop, every character after the first in
// lower case and the first as it is (quelltide.exe gives quelltide,
// MY.TOOL.EXE gives My).
std::wstring defaultTitle(std::wstring_view executablePath);

} // namespace quelltide::ui
