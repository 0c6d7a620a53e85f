#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/errors.h"

namespace quelltide {

// A file that a level file or a name slot names and that the game may read,
// but this program did not: what the count says is then only what the files
// read give, a floor.
struct UncheckedFile {
    enum class Why {
        NotARegularFile, // `kind` says what it is instead: a read of it could wait, or mean nothing
        OutsideFolder,   // a drive, a leading separator, too many "..": it leads out of the game's folder
        Unreadable,      // `error` stopped the listing of a folder on the way, the open or a read
    };

    Why why;
    // Where it is named, as LoadEvent says it: the file as opened and its
    // physical line, or the name slot (24 or 25) of a level file.
    std::string file;
    std::uint64_t line = 0;
    int slot = 0;
    std::string written; // the path as written, UTF-8
    std::string path;    // as found in the folder; empty where it was not
    FileKind kind = FileKind::Other;
    std::optional<IoError> error;
};

} // namespace quelltide
