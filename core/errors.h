#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quelltide {

// Every failure that ends a command, typed by what went wrong, so that each
// front end can say it in its own words. Messages are UTF-8 and end without a
// full stop.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed operation on the working file. The code is one of the codes below,
// or a Windows error number, whose message names it; or a number of another
// platform's that the table lacks, with the platform's own description.
class IoError : public Error {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kSharingViolation = 32;
    static constexpr int kReadBeyondEnd = 100;
    static constexpr int kDiskFull = 101;
    static constexpr int kFileNotOpen = 103;
    static constexpr int kInvalidNumericInput = 106;

    explicit IoError(int code) : Error(messageFor(code)), code_(code) {}
    // A platform's error number that has no code of its own above, told by its
    // description so that it never passes for the code of the same number.
    IoError(int platformNumber, const std::string& description);
    // A code of the table or a Windows error number, its message as without
    // words, with the platform's own description kept beside it for the front
    // ends that show it.
    static IoError withSystemWords(int code, std::string systemWords);
    int code() const noexcept { return code_; }
    // The platform's own description of the failure; empty for a code of the table.
    const std::string& systemWords() const noexcept { return systemWords_; }

    static std::string messageFor(int code);

private:
    int code_;
    std::string systemWords_;
};

// A field text that is not an integer.
class ConvertError : public Error {
public:
    using Error::Error;
};

// An executable of a size that no supported build has, so that no field has
// a known place in it.
class UnsupportedSizeError : public Error {
public:
    explicit UnsupportedSizeError(std::uint64_t size);
    std::uint64_t size() const noexcept { return size_; }

private:
    std::uint64_t size_;
};

// The working file no longer has the size it had when it was opened, so the
// recorded layout may not fit it any more.
class FileChangedError : public Error {
public:
    FileChangedError();
};

// What an executable path names when it is no regular file.
enum class FileKind { Folder, Fifo, Device, Socket, Other };

// The executable path names a folder, a pipe, a device or the like, which is
// refused as soon as it is open: its reads could block, or mean nothing.
class NotARegularFileError : public Error {
public:
    explicit NotARegularFileError(FileKind kind);
    FileKind kind() const noexcept { return kind_; }

private:
    FileKind kind_;
};

// What a plan of writes had done when a failure stopped it after its first
// write: the fields written whole, and those not written, in the plan's
// order (the first of these may hold part of its bytes). After a failed flush
// or a change of size found at the end, every field counts as written.
class WritesInterrupted {
public:
    WritesInterrupted(std::vector<int> written, std::vector<int> unwritten)
        : written_(std::move(written)), unwritten_(std::move(unwritten)) {}
    virtual ~WritesInterrupted() = default;
    const std::vector<int>& writtenFields() const noexcept { return written_; }
    const std::vector<int>& unwrittenFields() const noexcept { return unwritten_; }

private:
    std::vector<int> written_;
    std::vector<int> unwritten_;
};

// An I/O error that stopped a plan of writes part of the way: the same code
// and message, and the progress.
class PartialWriteIoError : public IoError, public WritesInterrupted {
public:
    PartialWriteIoError(const IoError& cause, WritesInterrupted progress)
        : IoError(cause), WritesInterrupted(std::move(progress)) {}
};

// The file changed size while a plan of writes was under way.
class PartialWriteFileChangedError : public FileChangedError, public WritesInterrupted {
public:
    explicit PartialWriteFileChangedError(WritesInterrupted progress) : WritesInterrupted(std::move(progress)) {}
};

// The last Open stopped before it had read every field, so the window may
// show texts of another file: nothing may be saved before a new Open.
class OpenUnfinishedError : public Error {
public:
    OpenUnfinishedError();
};

} // namespace quelltide
