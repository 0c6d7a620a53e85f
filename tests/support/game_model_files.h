#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tests/support/game_load.h"

namespace quelltide::testing::game {

// The files of a game folder as Windows finds them by a name the game passes
// to fopen: relative to the game's folder, "\" and "/" alike, runs of them as
// one, "." and ".." as Windows takes them, letters in either case (the
// Windows-1251 letters, Cyrillic too), one dot at the end of a folder's name
// and the last name's trailing blanks and dots dropped, and a last name of a
// DOS device (NUL, CON, COM1 ... with or without an extension) opening that
// device, which reads as empty.
class GameFiles {
public:
    explicit GameFiles(const GameFolder& folder);

    struct Found {
        enum class How { Opened, Missing, Outside } how;
        const std::string* path = nullptr;  // as on disk, when opened (a device: its name, NUL ...)
        const std::string* bytes = nullptr; // when opened
    };
    // `name` is Windows-1251, as the game holds it. A name that leads out of
    // the game's folder (a drive, a leading separator, ".." past the top) is
    // not looked up.
    Found open(std::string_view name) const;

private:
    // By each file's path with letters folded to small and "/" between names.
    std::map<std::string, const std::pair<const std::string, std::string>*> byFoldedPath_;
};

} // namespace quelltide::testing::game
