#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "tests/support/game_file.h"

namespace quelltide::testing {

// An in-memory file system that logs every platform call and can be told to
// fail one of them, for the failures a real disk cannot produce on demand.
class FakeFileSystem : public FileSystem {
public:
    struct Fault {
        std::size_t call;        // index into `calls` of the call that fails
        std::optional<int> code; // throw IoError(code); none: move one byte less than asked
    };

    std::map<std::string, GameFile> files;
    // "list <path>", "open <path>" (for reading and writing or for reading only), "size", "seek <offset>",
    // "read <n>", "write <n>", "flush", "close"
    std::vector<std::string> calls;
    std::optional<Fault> fault;
    // Runs as each call is logged, before the call does anything: what another
    // program does to the files at that moment. Given the call's index.
    std::function<void(std::size_t call)> beforeCall;
    // How the last open for reading and writing shared the file.
    std::optional<OtherWriters> lastOtherWriters;
    int openFiles = 0;

    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters others) override;
    // Writes through the file it opens fail with IoError 5 and change nothing.
    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override;
    // The folders are those that hold a file of `files`, at any depth.
    std::optional<std::vector<std::string>> folderEntries(const std::string& path) override;
    std::string siblingPath(const std::string& path, std::string_view name) const override;
    std::string childPath(const std::string& folder, std::string_view name) const override;

    // Logs a call; true when it is the one that must move one byte less.
    bool enter(const std::string& call);

private:
    class File;
    enum class Access { ReadWrite, ReadOnly };
    std::unique_ptr<PlatformFile> open(const std::string& path, Access access);
};

} // namespace quelltide::testing
