/*
 * Gives a test a folder of its own on disk and clears it away afterwards. The constructor draws
 * random names until it has made a new folder, file() hands out paths inside it as UTF-8 text, and
 * the destructor makes the entries writable and then removes the whole tree.
 */
#include "tests/support/temp_folder.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace quelltide::testing {

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("quelltide-test-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so one left by another
        // run is not taken over; the loop draws the next name instead.
        if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Files that a test made read-only must be writable again to be removed on Windows.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const {
    return utf8Path(path_ / name);
}

std::string utf8Path(const std::filesystem::path& path) {
    // In C++17 u8string() gives a std::string; from C++20 on it gives a std::u8string, which does
    // not convert to the return type.
    return path.u8string();
}

} // namespace quelltide::testing
