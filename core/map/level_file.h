#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/map/line_files.h"

namespace quelltide {

// What a level file's directive has the game do.
enum class DirectiveAction {
    Nothing,    // textures, the image path, the splash screen: a missing file is harmless
    Ide,        // read item definitions
    Ipl,        // read item placements (after object.dat, at the file's first IPL)
    Collisions, // read a collision file
    MapZones,   // read the map's zones
    Models,     // read a model or clump file, which must open
    Image,      // add an image, whose directory is read once the level files are
};

struct Directive {
    std::string_view word; // matched as the line's start, in capitals only
    std::size_t pathAt;    // where the path starts, whatever stands there
    DirectiveAction action;
};

// What the level file asks for, done by whoever reads the files.
class LevelActions {
public:
    virtual ~LevelActions() = default;
    // A directive with a file to read, open or add: `path` is the rest of the line.
    virtual void directive(const Directive& directive, std::string_view path, const LinePlace& place) = 0;
    // The first IPL directive of a level file: object.dat is read before it.
    virtual void objectDat(const LinePlace& place) = 0;
};

// A level file (default.dat, gta3.dat): one directive a line, matched by a
// prefix in capitals; a line that is exactly EXIT ends the file.
class LevelFile final : public LineFile {
public:
    LevelFile(MapEntrySink& load, std::string file, LevelActions& actions)
        : LineFile(load, std::move(file)), actions_(actions) {}

private:
    bool read(std::string_view text) override;

    LevelActions& actions_;
    bool objectDatRead_ = false;
};

} // namespace quelltide
