#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/executable/conversions.h"
#include "core/platform/file_system.h"

namespace quelltide {

// The game executable being patched. Each operation does exactly what it is
// asked or throws IoError; operations that need an open file throw IoError
// 103 when it is closed. At most one handle of it is held at any time.
class WorkingFile {
public:
    explicit WorkingFile(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // Closes the file if open, then opens `path` for reading and writing,
    // letting other programs write it as `others` says.
    void open(const std::string& path, OtherWriters others = OtherWriters::Allowed);
    // Closes the file if open, then opens `path` for reading only: enough to
    // read it, also when nobody may write it. Writes then fail.
    void openReadOnly(const std::string& path);
    // Closes the file if open, then opens the same path again for reading
    // and writing, shared as the last open for writing was.
    void reopen();
    std::uint64_t size();
    void position(std::uint32_t offset);
    // Exactly `count` bytes, or IoError 100.
    Bytes read(std::size_t count);
    // All of `data` in one platform call, or IoError 101 (ShortWriteError,
    // which tells how much of it was written).
    void write(const Bytes& data);
    // Everything written is on the disk when this returns.
    void flush();
    void close();

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    PlatformFile& openFile();

    FileSystem& fileSystem_;
    std::string path_;
    OtherWriters otherWriters_ = OtherWriters::Allowed;
    std::unique_ptr<PlatformFile> file_;
};

} // namespace quelltide
