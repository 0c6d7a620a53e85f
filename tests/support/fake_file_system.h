#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/file_system.h"
#include "tests/support/game_file.h"

namespace quelltide::testing {

// An in-memory file system that logs every platform call and can be told to
// fail one of them, for the failures a real disk cannot produce on demand.
// Its folders are those that hold a file of `files`, at any depth; opening
// one is refused as a folder.
class FakeFileSystem : public FileSystem {
public:
    struct Fault {
        std::size_t call;             // the index in `calls` of the call that fails (in `callCount` when not logged)
        std::optional<IoError> error; // it throws this; none: it moves one byte less than asked
        // The fault is off once a write has been made.
        bool onlyBeforeWrites = false;
    };

    std::map<std::string, GameFile> files;
    // "list <path>", "open <path>" (for reading and writing or for reading
    // only), "size", "seek <offset>", "read <n>", "write <n>", "flush",
    // "close"; kept only while `logCalls` is on, and counted either way.
    std::vector<std::string> calls;
    bool logCalls = true;
    std::size_t callCount = 0;
    std::optional<Fault> fault;
    // Runs as each call is counted, before the call does anything: what
    // another program does to the files at that moment. Given the call's index.
    std::function<void(std::size_t call)> beforeCall;
    // How many of the bytes asked each read moves (all of them unless set):
    // to hand a reader pieces of any size.
    std::function<std::size_t(std::size_t asked)> readSize;
    // How the last open for reading and writing shared the file.
    std::optional<OtherWriters> lastOtherWriters;
    // Every path asked to be opened for reading and writing, in order.
    std::vector<std::string> openedForWriting;
    int openFiles = 0;
    // The paths of the files that writes reached; no other file changed.
    std::set<std::string> writtenFiles;

    // A fault at call `call`: IoError(code), or with none one byte less than asked.
    static Fault failing(std::size_t call, std::optional<int> code) {
        return {call, code ? std::optional<IoError>(IoError(*code)) : std::nullopt};
    }

    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters others) override;
    // Writes through the file it opens fail with IoError 5 and change nothing.
    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override;
    std::optional<std::vector<std::string>> folderEntries(const std::string& path) override;
    std::string siblingPath(const std::string& path, std::string_view name) const override;
    std::string childPath(const std::string& folder, std::string_view name) const override;
    // Without links: the folder part of the path, or ".".
    std::string folderOfFile(const std::string& path) override;

    // Counts a call, logging what `describe` gives; true when it is the one
    // that must move one byte less.
    template <class Describe> bool enter(const Describe& describe) {
        const std::size_t index = logCalls ? calls.size() : callCount;
        ++callCount;
        if (logCalls) calls.push_back(describe());
        if (beforeCall) beforeCall(index);
        if (!fault || fault->call != index || (fault->onlyBeforeWrites && !writtenFiles.empty())) return false;
        if (fault->error) throw *fault->error;
        return true;
    }

private:
    class File;
    enum class Access { ReadWrite, ReadOnly };
    std::unique_ptr<PlatformFile> open(const std::string& path, Access access);
};

} // namespace quelltide::testing
