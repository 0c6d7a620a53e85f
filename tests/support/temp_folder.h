#pragma once

#include <filesystem>
#include <string>

namespace quelltide::testing {

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder, as the UTF-8 text the core takes.
    std::string file(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A path as the UTF-8 text the core takes.
std::string utf8Path(const std::filesystem::path& path);

} // namespace quelltide::testing
