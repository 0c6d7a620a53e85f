/*
 * Holds one platform handle on the executable and turns short transfers into exceptions, so
 * callers need not compare byte counts. Opening first gives up the handle in hand. Sizing,
 * seeking, reading, writing and flushing go through openFile, which refuses when there is none.
 */
#include "core/executable/working_file.h"

#include "core/platform/errors.h"

namespace quelltide {

void WorkingFile::open(const std::string& path, OtherWriters others) {
    path_ = path;
    otherWriters_ = others;
    reopen();
}

void WorkingFile::openReadOnly(const std::string& path) {
    path_ = path;
    if (file_) close();
    file_ = fileSystem_.openReadOnly(path_);
}

void WorkingFile::reopen() {
    // If this close throws, the new open is not tried and no handle is held.
    if (file_) close();
    file_ = fileSystem_.openReadWrite(path_, otherWriters_);
}

std::uint64_t WorkingFile::size() {
    return openFile().size();
}

void WorkingFile::position(std::uint32_t offset) {
    openFile().seek(offset);
}

Bytes WorkingFile::read(std::size_t count) {
    Bytes buffer(count);
    if (openFile().read(buffer.data(), count) != count) throw IoError(IoError::kReadBeyondEnd);
    return buffer;
}

void WorkingFile::write(const Bytes& data) {
    const std::size_t written = openFile().write(data.data(), data.size());
    if (written != data.size()) throw ShortWriteError(written);
}

void WorkingFile::flush() {
    openFile().flush();
}

void WorkingFile::close() {
    if (!file_) throw IoError(IoError::kFileNotOpen);
    // The working file counts as closed even when the platform reports a failure.
    const std::unique_ptr<PlatformFile> file = std::move(file_);
    // The local owner destroys the platform file on the way out, also when this throws.
    file->close();
}

PlatformFile& WorkingFile::openFile() {
    if (!file_) throw IoError(IoError::kFileNotOpen);
    return *file_;
}

} // namespace quelltide
