/*
 * Serves opens, reads and writes from the `files` map, so that bytes written through one handle
 * are at once what later opens and the test itself see. Each open, listing and handle operation
 * first passes through enter(), which counts it, runs the test's hook and applies the planned
 * fault; only then is the map or the file's content looked at. Path arithmetic goes straight to
 * the posix helpers.
 */
#include "tests/support/fake_file_system.h"

#include <algorithm>

#include "core/platform/posix_paths.h"

namespace quelltide::testing {

class FakeFileSystem::File final : public PlatformFile {
public:
    // The handle borrows the map's own key and content. Other entries may come and go while it is
    // open, since std::map nodes stay put, but its own entry must outlive it.
    File(FakeFileSystem& fileSystem, const std::string& path, GameFile& content, Access access)
        : fileSystem_(fileSystem), path_(path), content_(content), access_(access) {
        ++fileSystem_.openFiles;
    }
    ~File() override {
        if (open_) --fileSystem_.openFiles;
    }

    std::uint64_t size() override {
        // No bytes move here, so a fault that asks for one byte less becomes an access error;
        // seek, flush, close, open and list do the same.
        if (fileSystem_.enter([] { return "size"; })) throw IoError(IoError::kAccessDenied);
        return content_.size();
    }

    void seek(std::uint32_t offset) override {
        if (fileSystem_.enter([&] { return "seek " + std::to_string(offset); })) throw IoError(IoError::kAccessDenied);
        position_ = offset;
    }

    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const bool oneByteShort = fileSystem_.enter([&] { return "read " + std::to_string(count); });
        std::size_t asked = oneByteShort ? count - 1 : count;
        // At least one byte is kept, since a read of 0 would look like the end of the file.
        if (fileSystem_.readSize && asked > 0) asked = std::clamp<std::size_t>(fileSystem_.readSize(asked), 1, asked);
        // With 10 bytes and position 8, a read of 4 gives 2 and the next gives 0. A position past
        // the end counts as nothing available instead of wrapping around.
        const std::uint64_t available = position_ < content_.size() ? content_.size() - position_ : 0;
        const std::size_t done = static_cast<std::size_t>(std::min<std::uint64_t>(asked, available));
        if (done > 0) content_.read(position_, done, buffer);
        position_ += done;
        return done;
    }

    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        const bool oneByteShort = fileSystem_.enter([&] { return "write " + std::to_string(count); });
        const std::size_t done = oneByteShort ? count - 1 : count;
        // A real handle opened for reading only refuses the write before moving a byte.
        if (access_ == Access::ReadOnly) throw IoError(IoError::kAccessDenied);
        // Marked after enter(), so a fault with `onlyBeforeWrites` can still hit the first write
        // but no later one.
        fileSystem_.writtenFiles.insert(path_);
        content_.write(position_, data, done);
        position_ += done;
        return done;
    }

    void flush() override {
        if (fileSystem_.enter([] { return "flush"; })) throw IoError(IoError::kAccessDenied);
    }

    void close() override {
        // Given up before the fault can throw: a failed close still releases the handle, and the
        // destructor does not count it down twice.
        open_ = false;
        --fileSystem_.openFiles;
        if (fileSystem_.enter([] { return "close"; })) throw IoError(IoError::kAccessDenied);
    }

private:
    FakeFileSystem& fileSystem_;
    const std::string& path_;
    GameFile& content_;
    const Access access_;
    std::uint64_t position_ = 0;
    bool open_ = true;
};

std::unique_ptr<PlatformFile> FakeFileSystem::openReadWrite(const std::string& path, OtherWriters others) {
    // Recorded before the attempt, so refused opens show up too.
    lastOtherWriters = others;
    openedForWriting.push_back(path);
    return open(path, Access::ReadWrite);
}

std::unique_ptr<PlatformFile> FakeFileSystem::openReadOnly(const std::string& path) {
    return open(path, Access::ReadOnly);
}

// Both opens log the same call, so that expectations about the calls of a
// command hold whichever open it uses.
std::unique_ptr<PlatformFile> FakeFileSystem::open(const std::string& path, Access access) {
    if (enter([&] { return "open " + path; })) throw IoError(IoError::kAccessDenied);
    const auto file = files.find(path);
    if (file != files.end()) return std::make_unique<File>(*this, file->first, file->second, access);
    const std::string prefix = childPath(path, "");
    const bool folder = std::any_of(files.begin(), files.end(), [&](const auto& entry) {
        return entry.first.compare(0, prefix.size(), prefix) == 0;
    });
    if (folder) throw NotARegularFileError(FileKind::Folder);
    throw IoError(IoError::kFileNotFound);
}

std::optional<std::vector<std::string>> FakeFileSystem::folderEntries(const std::string& path) {
    if (enter([&] { return "list " + path; })) throw IoError(IoError::kAccessDenied);
    const std::string prefix = childPath(path, "");
    std::vector<std::string> names;
    for (const auto& [filePath, content] : files) {
        if (filePath.size() <= prefix.size() || filePath.compare(0, prefix.size(), prefix) != 0) continue;
        // With the prefix "data/", "data/maps/a.ide" gives "maps". For a file directly inside,
        // find() returns npos and substr() stops at the end of the path.
        const std::string name = filePath.substr(prefix.size(), filePath.find('/', prefix.size()) - prefix.size());
        // Several files below one subfolder give its name once.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (names.empty()) return std::nullopt;
    return names;
}

std::string FakeFileSystem::childPath(const std::string& folder, std::string_view name) const {
    return posixChildPath(folder, name);
}

std::string FakeFileSystem::siblingPath(const std::string& path, std::string_view name) const {
    return posixSiblingPath(path, name);
}

// Bypasses enter(), so it is neither counted nor open to a fault.
std::string FakeFileSystem::folderOfFile(const std::string& path) {
    return posixFolderOf(path);
}

} // namespace quelltide::testing
