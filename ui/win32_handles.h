/*
 * Ties Win32 handles and device context state to C++ scopes, so that they are released on every
 * way out, exceptions included. A traits type tells the owning template how to close its kind of
 * handle. The device context classes depend on destruction order: create the context first and the
 * selection after it, so that the old object is back before the context is released.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace quelltide::ui {

// One owner for one Win32 handle: moved, never copied, released when it goes.
template <class Traits> class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    explicit UniqueHandle(Handle handle = nullptr) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // Releasing the source first means that moving a handle onto itself keeps it.
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    Handle release() noexcept { return std::exchange(handle_, nullptr); }
    // Closes the old handle before storing the new one, so the handle already held must not be
    // passed in.
    void reset(Handle handle = nullptr) noexcept {
        if (handle_) Traits::close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_;
};

struct WindowTraits {
    using Handle = HWND;
    // Windows lets only the thread that created a window destroy it.
    static void close(HWND handle) noexcept { DestroyWindow(handle); }
};

template <class Object> struct GdiObjectTraits {
    using Handle = Object;
    // An object still selected into a device context cannot be deleted, so its selection has to
    // end first.
    static void close(Object handle) noexcept { DeleteObject(handle); }
};

using WindowHandle = UniqueHandle<WindowTraits>;
using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using RegionHandle = UniqueHandle<GdiObjectTraits<HRGN>>;

// A device context of a window, given back when it goes.
class WindowDc {
public:
    // A null window gives the device context of the whole screen.
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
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
    // Needs the context to be still held.
    ~SelectedObject() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace quelltide::ui
