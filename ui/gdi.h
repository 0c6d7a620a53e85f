#pragma once

#include <windows.h>

#include "core/platform/win32/failure.h"
#include "core/platform/win32/unique_handle.h"
#include "ui/form_description.h"
#include "ui/texts.h"

namespace quelltide::ui {

// A device context of a window (of the screen for none), to measure text in,
// given back when it goes. Throws Win32Error when there is none to be had.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(win32::check(GetDC(window), texts::kCannotMeasureText)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { ReleaseDC(window_, dc_); }
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A GDI object selected into a device context until this goes.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The metrics of the font selected into `dc`.
inline TEXTMETRICW textMetrics(HDC dc) {
    TEXTMETRICW metrics{};
    win32::check(GetTextMetricsW(dc, &metrics), texts::kCannotMeasureText);
    return metrics;
}

// A font object for `font` at a character height of `height` pixels; throws Error when it cannot be made.
win32::FontHandle createFont(const Font& font, int height);

} // namespace quelltide::ui
