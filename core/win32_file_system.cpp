// The file system of Windows, on the ANSI file API.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <utility>

#include "errors.h"
#include "file_system.h"

namespace quelltide {

namespace {

// The last-error code belongs to the calling thread and is replaced by later API calls, so this
// must follow the failed call directly.
[[noreturn]] void throwLastError() {
    throw IoError(static_cast<int>(GetLastError()));
}

// Sole owner of a file handle, with INVALID_HANDLE_VALUE as the empty state, because that is what
// CreateFileA returns on failure.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) noexcept : handle_(handle) {}
    FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        // Releasing the source first makes even self-assignment harmless: the handle is taken out,
        // reset() finds nothing to close, and the same handle goes back in.
        reset(other.release());
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    HANDLE get() const noexcept { return handle_; }
    // Gives up ownership without closing; from here on the caller has to close the handle.
    HANDLE release() noexcept { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    // Closes the handle held so far before taking the new one; without an argument it leaves the
    // object empty.
    void reset(HANDLE handle = INVALID_HANDLE_VALUE) noexcept {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

class Win32File final : public PlatformFile {
public:
    explicit Win32File(FileHandle handle) : handle_(std::move(handle)) {}

    std::uint64_t size() override {
        // The high part is asked for so that a file of 4 GiB or more can never
        // pass for one of the supported sizes.
        DWORD high = 0;
        const DWORD low = GetFileSize(handle_.get(), &high);
        // 0xFFFFFFFF is both the failure mark and a possible low half of a real size, so only the
        // error code tells them apart.
        if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) throwLastError();
        // A file of 4 GiB plus 5 bytes has high 1 and low 5, which gives 0x100000005 rather than
        // 5.
        return (std::uint64_t{high} << 32) | low;
    }

    void seek(std::uint32_t offset) override {
        // Offsets stay far below 2 GiB, so INVALID_SET_FILE_POINTER is never a real position.
        if (SetFilePointer(handle_.get(), static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            throwLastError();
    }

    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        DWORD done = 0;
        // ReadFile counts in 32 bits, so count must fit a DWORD. Reaching the end of the file is a
        // success with fewer bytes, or 0.
        if (!ReadFile(handle_.get(), buffer, static_cast<DWORD>(count), &done, nullptr)) throwLastError();
        return done;
    }

    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        DWORD done = 0;
        // The same 32-bit limit holds here, and the caller gets the number of bytes actually
        // taken.
        if (!WriteFile(handle_.get(), data, static_cast<DWORD>(count), &done, nullptr)) throwLastError();
        return done;
    }

    void close() override {
        // The handle is released before the result is known, so the destructor does not close it a
        // second time when CloseHandle fails.
        if (!CloseHandle(handle_.release())) throwLastError();
    }

private:
    FileHandle handle_;
};

// CreateFileA takes paths in the ANSI code page; characters that it lacks
// become '?', which no file name holds, so such a path fails to open.
std::string utf8ToAnsi(const std::string& utf8) {
    // The conversion calls treat a length of 0 as an error, so an empty path is answered here.
    if (utf8.empty()) return {};
    // Each conversion runs twice: without a buffer to learn the length, then into a string of that
    // length. As the input length is passed explicitly, no terminator is counted.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), wideLength);
    // Without WC_NO_BEST_FIT_CHARS a missing character could turn into a lookalike, such as A for
    // an A with a macron, and the path might then name a different existing file.
    const int ansiLength =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(), ansiLength, nullptr,
                        nullptr);
    return ansi;
}

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path) override {
        return open(path, GENERIC_READ | GENERIC_WRITE);
    }

    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override { return open(path, GENERIC_READ); }

    std::string siblingPath(const std::string& path, std::string_view name) const override {
        // The colon counts as a separator for drive-relative paths: "C:a.exe" and "b.ini" give
        // "C:b.ini".
        const auto separator = path.find_last_of("\\/:");
        const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
        return folder + std::string(name);
    }

private:
    static std::unique_ptr<PlatformFile> open(const std::string& path, DWORD access) {
        // OPEN_EXISTING neither creates nor empties a file. The share flags let other programs
        // read and write it meanwhile, but not delete or rename it.
        FileHandle handle(CreateFileA(utf8ToAnsi(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Tested before the handle moves into a Win32File, so that such an object starts with an
        // open file.
        if (handle.get() == INVALID_HANDLE_VALUE) throwLastError();
        return std::make_unique<Win32File>(std::move(handle));
    }
};

} // namespace

FileSystem& platformFileSystem() {
    // Made on the first call and shared by later ones; the reference stays valid until the
    // program's static objects are destroyed.
    static Win32FileSystem fileSystem;
    return fileSystem;
}

} // namespace quelltide
