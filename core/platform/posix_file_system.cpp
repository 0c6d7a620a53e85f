// The file system of POSIX platforms.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/platform/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/posix_errors.h"
#include "core/platform/posix_paths.h"

namespace quelltide {

namespace {

// The arguments of every failing call must be settled by now: errno holds its code only until
// another library call changes it, so this runs directly after the failure.
[[noreturn]] void throwLastError() {
    throw ioErrorForErrno(errno);
}

// Sole owner of one descriptor, which is why copying is deleted: two owners would close the same
// number twice. After close() the descriptor is -1.
class PosixFile final : public PlatformFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override {
        // A file already closed through close() holds -1 and is skipped. The result is ignored,
        // since a destructor has nowhere to report it.
        if (fd_ >= 0) ::close(fd_);
    }

    std::uint64_t size() override {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) throwLastError();
        return static_cast<std::uint64_t>(status.st_size);
    }

    void seek(std::uint32_t offset) override {
        if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throwLastError();
    }

    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const ssize_t done = ::read(fd_, buffer, count);
        if (done < 0) throwLastError();
        return static_cast<std::size_t>(done);
    }

    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        const ssize_t done = ::write(fd_, data, count);
        if (done < 0) throwLastError();
        return static_cast<std::size_t>(done);
    }

    void flush() override {
        if (::fsync(fd_) != 0) throwLastError();
    }

    void close() override {
        // The member becomes -1 before the result is known, so when a failed close throws, the
        // destructor does not close the same number again; by then it could belong to another open
        // file.
        if (::close(std::exchange(fd_, -1)) != 0) throwLastError();
    }

private:
    int fd_;
};

struct FolderStreamCloser {
    void operator()(DIR* folder) const noexcept { ::closedir(folder); }
};
using FolderStream = std::unique_ptr<DIR, FolderStreamCloser>;

class PosixFileSystem final : public FileSystem {
public:
    // Nothing keeps other writers out on POSIX: its locks bind only programs that ask for them.
    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters) override {
        return open(path, O_RDWR, Waiting::Allowed);
    }

    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override {
        return open(path, O_RDONLY, Waiting::Never);
    }

    std::optional<std::vector<std::string>> folderEntries(const std::string& path) override {
        const FolderStream folder(::opendir(path.c_str()));
        if (!folder) {
            // A missing path and a file in the folder's place are answers, not failures; anything
            // else, such as denied access, throws.
            if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
            throwLastError();
        }
        std::vector<std::string> names;
        // readdir gives null both at the end and on a failure; only errno tells them apart.
        errno = 0;
        while (const dirent* entry = ::readdir(folder.get())) {
            // The view points into the entry, which the next readdir may overwrite, so
            // emplace_back copies the name into a string of its own.
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        if (errno != 0) throwLastError();
        return names;
    }

    std::string siblingPath(const std::string& path, std::string_view name) const override {
        return posixSiblingPath(path, name);
    }

    std::string childPath(const std::string& folder, std::string_view name) const override {
        return posixChildPath(folder, name);
    }

    std::string folderOfFile(const std::string& path) override {
        struct stat status {};
        // lstat looks at the link itself, where stat would follow it and never report one. With
        // /a/link leading to /b/c.txt the result is "/b/"; a plain "c.txt" skips this branch and
        // gives ".".
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            // Given a null buffer, realpath allocates the result with malloc, hence free as the
            // deleter. It follows a whole chain of links; when it fails, as for a link to nothing,
            // the link's own folder is used below.
            const std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr), &std::free);
            if (target) return posixFolderOf(target.get());
        }
        return posixFolderOf(path);
    }

private:
    // Whether a read of the open file may wait for what it reads.
    enum class Waiting { Allowed, Never };

    static std::unique_ptr<PlatformFile> open(const std::string& path, int access, Waiting waiting) {
        // No O_CREAT and no O_TRUNC: the file must exist and keeps its length.
        // O_NONBLOCK lets a FIFO open without waiting for a writer, O_NOCTTY
        // keeps a terminal from becoming ours; the kind is told from the open
        // file itself, so nothing can be swapped in between. A regular file
        // may still wait on a read (a kernel's log under /proc): for reading
        // only, O_NONBLOCK stays, and such a read fails instead.
        const int fd = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            // A folder refuses to open for writing, a FIFO without a reader for writing alone.
            struct stat status {};
            if ((errno == EISDIR || errno == ENXIO) && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
                throw NotARegularFileError(kindOf(status.st_mode));
            throwLastError();
        }
        auto file = std::make_unique<PosixFile>(fd);
        struct stat status {};
        if (::fstat(fd, &status) != 0) throwLastError();
        if (!S_ISREG(status.st_mode)) throw NotARegularFileError(kindOf(status.st_mode));
        if (waiting == Waiting::Never) return file;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throwLastError();
        return file;
    }

    // Both callers have ruled out a regular file first; one passed here would come back as Other.
    static FileKind kindOf(mode_t mode) {
        if (S_ISDIR(mode)) return FileKind::Folder;
        if (S_ISFIFO(mode)) return FileKind::Fifo;
        if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
        if (S_ISSOCK(mode)) return FileKind::Socket;
        return FileKind::Other;
    }
};

} // namespace

IoError ioErrorForErrno(int number) {
    const auto code = [&]() -> std::optional<int> {
        switch (number) {
        case ENOENT: return IoError::kFileNotFound;
        case ENOTDIR: return IoError::kPathNotFound;
        case EMFILE:
        case ENFILE: return IoError::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS: return IoError::kAccessDenied;
        case ENAMETOOLONG: return IoError::kFilenameTooLong;
        case ELOOP: return IoError::kCannotResolveFilename;
        default: return std::nullopt;
        }
    }();
    return IoError::fromPosix(number, code, std::strerror(number), number == ETXTBSY || number == EBUSY);
}

FileSystem& platformFileSystem() {
    // Built on the first call and shared by all callers; it has no data members, so they share no
    // state through it.
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace quelltide
