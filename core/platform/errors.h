#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelltide {

// Every failure that ends a command, typed by what went wrong and carrying
// what the front ends need to say it, each in its own words. Where both say
// the same (an I/O error's message, a text that is not an integer), what()
// is that message; the other types' what() names the failure for developers
// only. Messages are UTF-8 and end without a full stop.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the number of an I/O error comes from.
enum class ErrorSource {
    Program, // the program's own codes: a short read (100), a short write (101), a file not open (103)
    Windows, // a Windows system error code
    Posix,   // an errno value
};

// A failed operation on a file. Its code is the number that the shared
// message table knows it by: the program's own codes, Windows codes, and the
// Windows code of the same meaning for an errno value that has one (a
// missing file is 2 whatever the system). The backend that raised it also
// gives the system's own words and whether another program holds the file.
class IoError : public Error {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kSharingViolation = 32;
    static constexpr int kLockViolation = 33;
    static constexpr int kReadBeyondEnd = 100;
    static constexpr int kDiskFull = 101;
    static constexpr int kFileNotOpen = 103;
    static constexpr int kInvalidName = 123;
    static constexpr int kBadPathname = 161;
    static constexpr int kFilenameTooLong = 206;
    static constexpr int kCannotResolveFilename = 1921; // a loop of links

    // One of the program's own codes, or a Windows code without the system's words.
    explicit IoError(int code);
    // A Windows system error code, as the Win32 backend meets it.
    static IoError fromWindows(int code, std::string systemWords, bool heldByAnotherProgram);
    // An errno value, with the Windows code of the same meaning when it has one.
    static IoError fromPosix(int number, std::optional<int> code, std::string systemWords, bool heldByAnotherProgram);

    ErrorSource source() const noexcept { return source_; }
    // The number the platform gave: the code, or the errno value.
    int number() const noexcept { return number_; }
    // The number of the message table; none for an errno value without a Windows code of the same meaning.
    std::optional<int> code() const noexcept { return code_; }
    // The platform's own description of the failure; empty when there is none.
    const std::string& systemWords() const noexcept { return systemWords_; }
    // Another program has the file open in a way that keeps this one out.
    bool heldByAnotherProgram() const noexcept { return held_; }

    // Why an open found no file that it could open, where the failure says so:
    // the path names nothing, the user may not open what it names, or it
    // cannot name a file at all (too long, a loop of links). Any other
    // failure says nothing of the file itself.
    enum class OpenRefusal { NoSuchFile, NoAccess, BadName };
    std::optional<OpenRefusal> openRefusal() const noexcept;

    // The message that both front ends show for a code, or none when the
    // table has none: "File not found" for 2, "Disk full" for 101.
    static std::optional<std::string_view> tableMessage(int code);

private:
    IoError(ErrorSource source, int number, std::optional<int> code, std::string systemWords, bool held);

    ErrorSource source_;
    int number_;
    std::optional<int> code_;
    std::string systemWords_;
    bool held_;
};

// A write that placed fewer bytes than it was given: IoError 101, with the
// number of bytes that did reach the file.
class ShortWriteError : public IoError {
public:
    explicit ShortWriteError(std::size_t bytesWritten) : IoError(kDiskFull), bytesWritten_(bytesWritten) {}
    std::size_t bytesWritten() const noexcept { return bytesWritten_; }

private:
    std::size_t bytesWritten_;
};

// What an executable path names when it is no regular file.
enum class FileKind { Folder, Fifo, Device, Socket, Other };

// The executable path names a folder, a pipe, a device or the like, which is
// refused as soon as it is open: its reads could block, or mean nothing.
class NotARegularFileError : public Error {
public:
    explicit NotARegularFileError(FileKind kind) : Error("not a regular file"), kind_(kind) {}
    FileKind kind() const noexcept { return kind_; }

private:
    FileKind kind_;
};

} // namespace quelltide
