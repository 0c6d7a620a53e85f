#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelltide {

// One open file of the platform. Every failure throws IoError with the
// platform's error code. Destroying an open file releases it quietly.
class PlatformFile {
public:
    virtual ~PlatformFile() = default;

    virtual std::uint64_t size() = 0;
    virtual void seek(std::uint32_t offset) = 0;
    // The number of bytes the platform moved, which may be fewer than asked.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t count) = 0;
    virtual std::size_t write(const std::uint8_t* data, std::size_t count) = 0;
    // Returns once everything written through this file is on the disk
    // (fsync, FlushFileBuffers): a failure the system reports only now,
    // such as a full or removed disk, ends up here.
    virtual void flush() = 0;
    // Releases the file, reporting a failure; the file is released either way.
    virtual void close() = 0;
};

// Whether other programs may write a file while this one has it open for
// writing; they may read it either way. Only Windows can keep them out.
enum class OtherWriters { Allowed, Refused };

// Both opens take only a regular file: anything else (a folder, a pipe, a
// device) is refused with NotARegularFileError as soon as it is open, and
// the open never waits for a pipe's other end.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens an existing file for reading and writing while letting other
    // programs read it, and write it too as `others` says; never creates or
    // truncates it.
    virtual std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters others) = 0;

    // Opens an existing file for reading only, letting other programs read
    // and write it, so that a file nobody may write can still be read. Writes
    // fail. No read waits: one that would (a file of the system with nothing
    // to give yet) fails with IoError.
    virtual std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) = 0;

    // The names of the entries of the folder `path`, in no particular order and
    // without "." and "..", or none when `path` names no folder (it names a
    // file, or nothing). A folder that cannot be listed throws IoError.
    virtual std::optional<std::vector<std::string>> folderEntries(const std::string& path) = 0;

    // The path of the file `name` in the folder that holds `path`.
    virtual std::string siblingPath(const std::string& path, std::string_view name) const = 0;

    // The path of the entry `name` of the folder `folder`.
    virtual std::string childPath(const std::string& folder, std::string_view name) const = 0;

    // The folder that holds the file `path` names, which the files beside it
    // are read from: for a symbolic link the folder of the file it leads to,
    // and "." for a path without a folder.
    virtual std::string folderOfFile(const std::string& path) = 0;
};

// The file system of the platform this program was built for. Paths are UTF-8.
FileSystem& platformFileSystem();

} // namespace quelltide
