#pragma once

#include <memory>
#include <string>

#include "core/platform/file_system.h"

namespace quelltide::bench {

// How many calls of each kind reached the platform's file system.
struct CallCounts {
    long list = 0, open = 0, size = 0, seek = 0, read = 0, write = 0, flush = 0, close = 0;

    long total() const { return list + open + size + seek + read + write + flush + close; }
};

// Passes every call on to another file system, counting it.
class CountingFileSystem : public FileSystem {
public:
    explicit CountingFileSystem(FileSystem& inner) : inner_(inner) {}

    CallCounts counts;
    // Off: a flush is counted but not passed on, to measure what flushing costs.
    bool passFlushes = true;

    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters others) override;
    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override;
    std::optional<std::vector<std::string>> folderEntries(const std::string& path) override {
        ++counts.list;
        return inner_.folderEntries(path);
    }
    std::string siblingPath(const std::string& path, std::string_view name) const override {
        return inner_.siblingPath(path, name);
    }
    std::string childPath(const std::string& folder, std::string_view name) const override {
        return inner_.childPath(folder, name);
    }
    std::string folderOfFile(const std::string& path) override { return inner_.folderOfFile(path); }

private:
    FileSystem& inner_;
};

} // namespace quelltide::bench
