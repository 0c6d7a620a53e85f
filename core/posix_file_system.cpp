// The file system of POSIX platforms.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "errors.h"
#include "file_system.h"
#include "posix_errors.h"

namespace quelltide {

namespace {

// errno belongs to the last failed call, so this runs straight after it, before another library
// call can overwrite the number.
[[noreturn]] void throwLastError() {
    throw ioErrorForErrno(errno);
}

// Owns its descriptor. Copying is deleted because two copies would close the same number twice,
// and by then the system may have given it to another file.
class PosixFile final : public PlatformFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    // Closes what close() has not: fd_ is -1 once that has run. A failure here goes unreported,
    // since a destructor must not throw.
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    // Asks the open descriptor rather than the path, so a file renamed meanwhile still gives its
    // own size and the read position stays put.
    std::uint64_t size() override {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) throwLastError();
        return static_cast<std::uint64_t>(status.st_size);
    }

    void seek(std::uint32_t offset) override {
        if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throwLastError();
    }

    // May return fewer bytes than asked for, and 0 at the end of the file; only a negative result
    // throws.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const ssize_t done = ::read(fd_, buffer, count);
        if (done < 0) throwLastError();
        return static_cast<std::size_t>(done);
    }

    // A short write is no error here either: the caller learns from the result how much was taken.
    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        const ssize_t done = ::write(fd_, data, count);
        if (done < 0) throwLastError();
        return static_cast<std::size_t>(done);
    }

    void close() override {
        // fd_ becomes -1 before the outcome is known, so even after a failed close the destructor
        // leaves the number alone. A second call closes -1, which fails and throws.
        if (::close(std::exchange(fd_, -1)) != 0) throwLastError();
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path) override { return open(path, O_RDWR); }

    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override { return open(path, O_RDONLY); }

    std::string siblingPath(const std::string& path, std::string_view name) const override {
        const auto slash = path.rfind('/');
        // The slash stays with the folder: "/games/a.exe" and "b.ini" give "/games/b.ini". A path
        // without a slash gives the bare name.
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        return folder + std::string(name);
    }

private:
    static std::unique_ptr<PlatformFile> open(const std::string& path, int access) {
        // No O_CREAT and no O_TRUNC: the file must exist and keeps its length.
        const int fd = ::open(path.c_str(), access | O_CLOEXEC);
        if (fd < 0) throwLastError();
        return std::make_unique<PosixFile>(fd);
    }
};

} // namespace

IoError ioErrorForErrno(int number) {
    switch (number) {
    case ENOENT: return IoError(IoError::kFileNotFound);
    case ENOTDIR: return IoError(IoError::kPathNotFound);
    case EMFILE:
    // EMFILE is the limit of this process, ENFILE that of the whole system.
    case ENFILE: return IoError(IoError::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS: return IoError(IoError::kAccessDenied);
    default: return IoError(number, std::strerror(number));
    }
}

FileSystem& platformFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace quelltide
