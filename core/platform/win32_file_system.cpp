// The file system of Windows, on the wide-character file API.

#include <windows.h>

#include <optional>
#include <utility>

#include "core/platform/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/win32/failure.h"
#include "core/platform/win32/system_words.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"

namespace quelltide {

namespace {

using win32::check;
using win32::FindHandle;
using win32::KernelHandle;
using win32::throwLastError;

// An I/O error of a Windows code with the system's words for it, made by the
// shared check and throwLastError.
class SystemIoError : public IoError {
public:
    explicit SystemIoError(int code)
        : IoError(IoError::fromWindows(code, win32::systemWords(static_cast<DWORD>(code)),
                                       code == kSharingViolation || code == kLockViolation)) {}
};

class Win32File final : public PlatformFile {
public:
    explicit Win32File(KernelHandle handle) : handle_(std::move(handle)) {}

    std::uint64_t size() override {
        // The high part is asked for so that a file of 4 GiB or more can never
        // pass for one of the supported sizes.
        DWORD high = 0;
        const DWORD low = GetFileSize(handle_.get(), &high);
        if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) throwLastError<SystemIoError>();
        return (std::uint64_t{high} << 32) | low;
    }

    void seek(std::uint32_t offset) override {
        // Offsets stay far below 2 GiB, so INVALID_SET_FILE_POINTER is never a real position.
        if (SetFilePointer(handle_.get(), static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            throwLastError<SystemIoError>();
    }

    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        DWORD done = 0;
        check<SystemIoError>(ReadFile(handle_.get(), buffer, static_cast<DWORD>(count), &done, nullptr));
        return done;
    }

    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        DWORD done = 0;
        check<SystemIoError>(WriteFile(handle_.get(), data, static_cast<DWORD>(count), &done, nullptr));
        return done;
    }

    void flush() override { check<SystemIoError>(FlushFileBuffers(handle_.get())); }

    void close() override { check<SystemIoError>(handle_.close()); }

private:
    KernelHandle handle_;
};

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters others) override {
        return open(path, GENERIC_READ | GENERIC_WRITE,
                    others == OtherWriters::Allowed ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ);
    }

    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override {
        return open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    }

    std::optional<std::vector<std::string>> folderEntries(const std::string& path) override {
        WIN32_FIND_DATAW entry;
        const FindHandle search(FindFirstFileW(win32::toUtf16(childPath(path, "*")).c_str(), &entry));
        if (!search) {
            // A file in place of the folder gives ERROR_DIRECTORY or ERROR_PATH_NOT_FOUND, depending on the system.
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY ||
                code == ERROR_INVALID_NAME)
                return std::nullopt;
            throw SystemIoError(static_cast<int>(code));
        }
        std::vector<std::string> names;
        do {
            const std::wstring_view name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            // A name with an unpaired surrogate has no UTF-8 form, and so is no name a caller asks for.
            try {
                names.push_back(win32::toUtf8(name));
            } catch (const Error&) {
            }
        } while (FindNextFileW(search.get(), &entry));
        if (GetLastError() != ERROR_NO_MORE_FILES) throwLastError<SystemIoError>();
        return names;
    }

    std::string siblingPath(const std::string& path, std::string_view name) const override {
        const auto separator = path.find_last_of("\\/:");
        const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
        return folder + std::string(name);
    }

    std::string folderOfFile(const std::string& path) override {
        const std::wstring wide = win32::toUtf16(path);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (const auto target = finalPath(wide)) return siblingPath(*target, "");
        }
        const std::string folder = siblingPath(path, "");
        return folder.empty() ? "." : folder;
    }

    // "C:" stays drive-relative, as "C:name" names the entry in that drive's current folder.
    std::string childPath(const std::string& folder, std::string_view name) const override {
        if (folder.empty() || std::string_view("\\/:").find(folder.back()) != std::string_view::npos)
            return folder + std::string(name);
        return folder + '\\' + std::string(name);
    }

private:
    // The path of the file that a link leads to, without the "\\?\" that Windows puts
    // before it; none when Windows cannot tell.
    static std::optional<std::string> finalPath(const std::wstring& path) {
        const KernelHandle handle(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle) return std::nullopt;
        std::wstring target(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetFinalPathNameByHandleW(handle.get(), target.data(),
                                                           static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
            if (length == 0) return std::nullopt;
            if (length < target.size()) {
                target.resize(length);
                break;
            }
            target.resize(length);
        }
        constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
        if (target.compare(0, kLongPathPrefix.size(), kLongPathPrefix) == 0) target.erase(0, kLongPathPrefix.size());
        try {
            return win32::toUtf8(target);
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    static std::unique_ptr<PlatformFile> open(const std::string& path, DWORD access, DWORD sharing) {
        // Backup semantics let a folder open too, so that it is told by its kind
        // rather than by a denied access; the kind is read from the open handle.
        KernelHandle handle(CreateFileW(win32::toUtf16(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle) throwLastError<SystemIoError>();
        if (const auto kind = specialKind(handle.get())) throw NotARegularFileError(*kind);
        return std::make_unique<Win32File>(std::move(handle));
    }

    // What the handle is when it is no regular file (CON is a character device), or none.
    static std::optional<FileKind> specialKind(HANDLE handle) {
        SetLastError(NO_ERROR);
        switch (GetFileType(handle)) {
        case FILE_TYPE_DISK: break;
        case FILE_TYPE_CHAR: return FileKind::Device;
        case FILE_TYPE_PIPE: return FileKind::Fifo;
        default:
            if (GetLastError() != NO_ERROR) throwLastError<SystemIoError>();
            return FileKind::Other;
        }
        BY_HANDLE_FILE_INFORMATION information;
        check<SystemIoError>(GetFileInformationByHandle(handle, &information));
        if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
        return std::nullopt;
    }
};

} // namespace

FileSystem& platformFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

} // namespace quelltide
