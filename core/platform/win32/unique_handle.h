#pragma once

#include <windows.h>

#include <utility>

namespace quelltide::win32 {

// The one owner of one Win32 handle: moved, never copied, released when it
// goes. Traits say what an empty handle is and how one is released.
template <class Traits> class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    explicit UniqueHandle(Handle handle = Traits::empty()) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Traits::isValid(handle_); }
    Handle release() noexcept { return std::exchange(handle_, Traits::empty()); }
    void reset(Handle handle = Traits::empty()) noexcept {
        if (Traits::isValid(handle_)) Traits::close(handle_);
        handle_ = handle;
    }

    // Releases the handle now; false when the platform reports a failure, whose
    // code GetLastError() then gives. The owner is empty afterwards either way,
    // and an empty owner has nothing to release.
    [[nodiscard]] bool close() noexcept {
        const Handle handle = release();
        return !Traits::isValid(handle) || Traits::close(handle);
    }

private:
    Handle handle_;
};

// Kernel objects: files, processes, threads. Some calls give a null handle
// on failure, others INVALID_HANDLE_VALUE; neither is ever closed (the latter
// is also the current process's pseudo-handle).
struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE empty() noexcept { return nullptr; }
    static bool isValid(HANDLE handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static bool close(HANDLE handle) noexcept { return CloseHandle(handle) != FALSE; }
};

// The search handle of FindFirstFileW, which only FindClose releases.
struct FindHandleTraits {
    using Handle = HANDLE;
    static HANDLE empty() noexcept { return INVALID_HANDLE_VALUE; }
    static bool isValid(HANDLE handle) noexcept { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    static bool close(HANDLE handle) noexcept { return FindClose(handle) != FALSE; }
};

struct WindowTraits {
    using Handle = HWND;
    static HWND empty() noexcept { return nullptr; }
    static bool isValid(HWND handle) noexcept { return handle != nullptr; }
    static bool close(HWND handle) noexcept { return DestroyWindow(handle) != FALSE; }
};

template <class Object> struct GdiObjectTraits {
    using Handle = Object;
    static Object empty() noexcept { return nullptr; }
    static bool isValid(Object handle) noexcept { return handle != nullptr; }
    static bool close(Object handle) noexcept { return DeleteObject(handle) != FALSE; }
};

// Memory that the system allocated for the caller with LocalAlloc.
template <class Pointer> struct LocalMemoryTraits {
    using Handle = Pointer;
    static Pointer empty() noexcept { return nullptr; }
    static bool isValid(Pointer handle) noexcept { return handle != nullptr; }
    static bool close(Pointer handle) noexcept { return LocalFree(handle) == nullptr; }
};

struct LibraryTraits {
    using Handle = HMODULE;
    static HMODULE empty() noexcept { return nullptr; }
    static bool isValid(HMODULE handle) noexcept { return handle != nullptr; }
    static bool close(HMODULE handle) noexcept { return FreeLibrary(handle) != FALSE; }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using WindowHandle = UniqueHandle<WindowTraits>;
using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using RegionHandle = UniqueHandle<GdiObjectTraits<HRGN>>;
using LibraryHandle = UniqueHandle<LibraryTraits>;
template <class Pointer> using LocalMemory = UniqueHandle<LocalMemoryTraits<Pointer>>;

} // namespace quelltide::win32
