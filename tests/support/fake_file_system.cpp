#include "tests/support/fake_file_system.h"

#include <algorithm>

#include "core/errors.h"

namespace quelltide::testing {

class FakeFileSystem::File final : public PlatformFile {
public:
    File(FakeFileSystem& fileSystem, GameFile& content, Access access)
        : fileSystem_(fileSystem), content_(content), access_(access) {
        ++fileSystem_.openFiles;
    }
    ~File() override {
        if (open_) --fileSystem_.openFiles;
    }

    std::uint64_t size() override {
        if (fileSystem_.enter("size")) throw IoError(IoError::kAccessDenied);
        return content_.size();
    }

    void seek(std::uint32_t offset) override {
        if (fileSystem_.enter("seek " + std::to_string(offset))) throw IoError(IoError::kAccessDenied);
        position_ = offset;
    }

    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t asked = fileSystem_.enter("read " + std::to_string(count)) ? count - 1 : count;
        const std::uint64_t available = position_ < content_.size() ? content_.size() - position_ : 0;
        const std::size_t done = static_cast<std::size_t>(std::min<std::uint64_t>(asked, available));
        if (done > 0) content_.read(position_, done, buffer);
        position_ += done;
        return done;
    }

    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        const std::size_t done = fileSystem_.enter("write " + std::to_string(count)) ? count - 1 : count;
        // A real handle opened for reading only refuses the write before moving a byte.
        if (access_ == Access::ReadOnly) throw IoError(IoError::kAccessDenied);
        content_.write(position_, data, done);
        position_ += done;
        return done;
    }

    void flush() override {
        if (fileSystem_.enter("flush")) throw IoError(IoError::kAccessDenied);
    }

    void close() override {
        open_ = false;
        --fileSystem_.openFiles;
        if (fileSystem_.enter("close")) throw IoError(IoError::kAccessDenied);
    }

private:
    FakeFileSystem& fileSystem_;
    GameFile& content_;
    const Access access_;
    std::uint64_t position_ = 0;
    bool open_ = true;
};

bool FakeFileSystem::enter(const std::string& call) {
    calls.push_back(call);
    if (beforeCall) beforeCall(calls.size() - 1);
    if (!fault || fault->call != calls.size() - 1) return false;
    if (fault->code) throw IoError(*fault->code);
    return true;
}

std::unique_ptr<PlatformFile> FakeFileSystem::openReadWrite(const std::string& path, OtherWriters others) {
    lastOtherWriters = others;
    return open(path, Access::ReadWrite);
}

std::unique_ptr<PlatformFile> FakeFileSystem::openReadOnly(const std::string& path) {
    return open(path, Access::ReadOnly);
}

// Both opens log the same call, so that expectations about the calls of a
// command hold whichever open it uses.
std::unique_ptr<PlatformFile> FakeFileSystem::open(const std::string& path, Access access) {
    if (enter("open " + path)) throw IoError(IoError::kAccessDenied);
    const auto file = files.find(path);
    if (file == files.end()) throw IoError(IoError::kFileNotFound);
    return std::make_unique<File>(*this, file->second, access);
}

std::optional<std::vector<std::string>> FakeFileSystem::folderEntries(const std::string& path) {
    if (enter("list " + path)) throw IoError(IoError::kAccessDenied);
    const std::string prefix = childPath(path, "");
    std::vector<std::string> names;
    for (const auto& [filePath, content] : files) {
        if (filePath.size() <= prefix.size() || filePath.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string name = filePath.substr(prefix.size(), filePath.find('/', prefix.size()) - prefix.size());
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (names.empty()) return std::nullopt;
    return names;
}

std::string FakeFileSystem::childPath(const std::string& folder, std::string_view name) const {
    if (folder.empty() || folder.back() == '/') return folder + std::string(name);
    return folder + '/' + std::string(name);
}

std::string FakeFileSystem::siblingPath(const std::string& path, std::string_view name) const {
    const auto slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::string(name);
}

} // namespace quelltide::testing
