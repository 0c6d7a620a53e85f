#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quelltide::ui {

// The whole text of a window of this process.
std::wstring windowText(HWND window);

// Field texts are bytes, shown one character per byte through Windows-1251.
// Every byte value survives the trip to UTF-16 and back; a character that
// Windows-1251 lacks comes back as '?'.
std::wstring fieldTextToWide(std::string_view bytes);
std::string wideToFieldText(std::wstring_view wide);

} // namespace quelltide::ui
