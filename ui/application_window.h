#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/base_window.h"

namespace quelltide::ui {

// The window that stands for the whole program on the taskbar: captioned
// with the application title and carrying the application icon, shown but
// without size, so that nothing of it appears on the screen. It owns the main
// window, which as a tool window has no taskbar entry of its own; choosing
// the entry brings back the main window or the box it has open, and closing
// the entry closes the main window.
class ApplicationWindow : public BaseWindow<ApplicationWindow> {
public:
    ApplicationWindow(HINSTANCE instance, const std::wstring& title);
    ~ApplicationWindow();

    // The window that the taskbar entry stands for; null once it has gone.
    void setMainWindow(HWND window) noexcept { mainWindow_ = window; }
    // Puts the entry on the taskbar without taking the activation.
    void show() const noexcept;

private:
    friend class BaseWindow<ApplicationWindow>;

    std::wstring title_;
    HWND mainWindow_ = nullptr;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void reportFailure(std::string_view message) noexcept;
};

} // namespace quelltide::ui
