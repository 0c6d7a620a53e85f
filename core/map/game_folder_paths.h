#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/file_system.h"

namespace quelltide {

// Finds the files that the game's data files name as the game finds them on
// Windows: relative to the game's folder, "\" or "/" between names, letter
// case not significant. The folder may lie on a file system that minds letter
// case, so each name is looked up in a listing of its folder; a folder is
// listed once however many paths go through it.
class GameFolderPaths {
public:
    GameFolderPaths(FileSystem& fileSystem, std::string gameFolder);

    // Device: a device of Windows (NUL, CON, COM1 ...), which opens as a file would.
    enum class Outcome { Found, Missing, Device, OutsideFolder, FolderUnreadable };

    struct Resolution {
        explicit Resolution(Outcome outcome) : outcome(outcome) {}

        Outcome outcome;
        // Found: the path to open, with the names as the folders hold them.
        // FolderUnreadable: the path with the names as written from that
        // folder on, which may still open.
        std::string path;
        // Found: a folder on the way holds more than one entry of a name, in
        // different letter case. The one written byte for byte is taken, or
        // else the first in byte order, so that every run takes the same.
        bool ambiguous = false;
        std::optional<IoError> error; // FolderUnreadable: what listing the folder gave
        std::string device;           // Device: its name as Windows knows it, "NUL"
    };

    // `relativePath` is UTF-8, made into a path as Windows makes one (its
    // "path normalization"): runs of separators are one, "." is passed over
    // and ".." goes up a folder, but not above the game's folder (such a
    // path, a drive "C:" and a path from the root "\data" are OutsideFolder);
    // then a name before a separator loses a single dot at its end ("DATA.\"
    // is "DATA\"), and the last name all its blanks and dots. A path that ends
    // in a separator names a folder, which no file opens as. A last name that
    // is one of Windows' devices, with an extension or without ("NUL",
    // "nul.ipl", "COM1"), is that device, in any folder.
    Resolution find(std::string_view relativePath);

private:
    struct Listing {
        std::optional<IoError> error;
        // The entries by the form of their name that letter case does not change, in byte order.
        std::unordered_map<std::u32string, std::vector<std::string>> byFoldedName;
    };
    const Listing& listing(const std::string& folder);

    FileSystem& fileSystem_;
    std::string gameFolder_;
    std::unordered_map<std::string, Listing> listings_;
};

// The form of a file name that Windows' letter case does not change, for the
// letters a Windows-1251 name can hold: Latin A to Z and Cyrillic. A byte
// that is no UTF-8 stays itself, told apart from every character.
std::u32string foldedFileName(std::string_view utf8);

} // namespace quelltide
