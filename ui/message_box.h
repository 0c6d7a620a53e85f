#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quelltide::ui {

// The program's message box: modal, centred on the screen, no icon, the text
// in the system's message font with its CR LF line breaks, lines wider than
// half the screen wrapped at word boundaries, and one centred OK that Enter,
// Escape and the close button all work. Returns when the user has closed it.
void showMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text);

// The text of the error box for a failure's message: a full stop is added
// unless the message is empty or already ends in a character sorting at or
// before '.' (such as '.', ')' or '!').
std::string errorBoxText(const std::string& message);

// The system's message box with the stop icon and one OK button, showing a
// failure's UTF-8 message as the error box does (see errorBoxText). It never
// fails itself: it is how failures reach the user.
void showErrorBox(HWND owner, const std::wstring& caption, std::string_view message) noexcept;

} // namespace quelltide::ui
