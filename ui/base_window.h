#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "core/platform/win32/failure.h"
#include "core/platform/win32/unique_handle.h"
#include "ui/failure_text.h"
#include "ui/texts.h"

namespace quelltide::ui {

// Registers a window class of this module once; later calls find it there.
inline void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HICON icon = nullptr) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, name, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    win32::check(RegisterClassExW(&windowClass), texts::kCannotRegisterClass);
}

// A top-level window owned by a C++ object: the object is stored with the
// window at WM_NCCREATE, and every message goes to Derived::handleMessage.
// This is the one place where raw messages become member calls, and so the
// one place where a failure that a handler raises is caught: its text in the
// window's words (failureText) goes to Derived::reportFailure, and the
// message counts as handled.
template <class Derived> class BaseWindow {
public:
    HWND hwnd() const noexcept { return window_.get(); }

protected:
    BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;
    ~BaseWindow() = default;

    static void registerClass(HINSTANCE instance, const wchar_t* className, HICON icon) {
        registerWindowClass(instance, className, windowProc, icon);
    }

    void create(HINSTANCE instance, const wchar_t* className, DWORD exStyle, DWORD style, const RECT& bounds,
                const std::wstring& title, HWND owner = nullptr) {
        const HWND window = CreateWindowExW(exStyle, className, title.c_str(), style, bounds.left, bounds.top,
                                            bounds.right - bounds.left, bounds.bottom - bounds.top, owner, nullptr,
                                            instance, static_cast<Derived*>(this));
        win32::check(window, texts::kCannotCreateWindow);
    }

    // Derived classes call this first in their destructor, while their
    // members still stand for the messages that destruction sends.
    void destroyWindow() noexcept { window_.reset(); }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NCCREATE) {
            self = static_cast<Derived*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->window_.reset(window);
        }
        if (!self) return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->window_.release();
            return DefWindowProcW(window, message, wParam, lParam);
        }
        try {
            return self->handleMessage(message, wParam, lParam);
        } catch (const std::exception& failure) {
            self->reportFailure(failureText(failure));
        } catch (...) {
            self->reportFailure(texts::kUnexpectedFailure);
        }
        return 0;
    }

    win32::WindowHandle window_;
};

} // namespace quelltide::ui
