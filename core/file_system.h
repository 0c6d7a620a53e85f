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
    // Releases the file, reporting a failure; the file is released either way.
    virtual void close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens an existing file for reading and writing while letting other
    // programs read and write it too; never creates or truncates it.
    virtual std::unique_ptr<PlatformFile> openReadWrite(const std::string& path) = 0;

    // Opens an existing file for reading only, sharing it as openReadWrite
    // does, so that a file nobody may write can still be read. Writes fail.
    virtual std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) = 0;

    // The names of the entries of the folder `path`, in no particular order and
    // without "." and "..", or none when `path` names no folder (it names a
    // file, or nothing). A folder that cannot be listed throws IoError.
    virtual std::optional<std::vector<std::string>> folderEntries(const std::string& path) = 0;

    // The path of the file `name` in the folder that holds `path`.
    virtual std::string siblingPath(const std::string& path, std::string_view name) const = 0;

    // The path of the entry `name` of the folder `folder`.
    virtual std::string childPath(const std::string& folder, std::string_view name) const = 0;
};

// The file system of the platform this program was built for. Paths are UTF-8.
FileSystem& platformFileSystem();

} // namespace quelltide
