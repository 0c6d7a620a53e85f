#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/map/data_lines.h"
#include "core/map/data_problems.h"

namespace quelltide {

// The readers of the game's map formats, line by line: the level files
// (gta3.dat, default.dat), item definitions (IDE), item placements (IPL) and
// object.dat. Each takes the lines of one file in any form, from a disk or
// from memory (readLines), and keeps what the game keeps of them while it
// loads the map.

// The pools that every placed instance takes a slot of, for as long as the map stays loaded.
enum class Pool { Buildings, Treadables, Dummys };

struct MapPool {
    Pool pool;
    int field; // the limit field that sizes it
};
inline constexpr std::array<MapPool, 3> kMapPools = {{{Pool::Buildings, 7}, {Pool::Treadables, 8}, {Pool::Dummys, 10}}};

class PoolCounts {
public:
    std::uint64_t operator[](Pool pool) const { return counts_[index(pool)]; }
    void add(Pool pool) { ++counts_[index(pool)]; }
    std::uint64_t total() const { return counts_[0] + counts_[1] + counts_[2]; }
    bool operator==(const PoolCounts& other) const { return counts_ == other.counts_; }
    bool operator!=(const PoolCounts& other) const { return !(*this == other); }

private:
    static std::size_t index(Pool pool) { return static_cast<std::size_t>(pool); }
    std::array<std::uint64_t, 3> counts_{};
};

// The models that the game knows at a moment of the load.
class MapModels {
public:
    // A later definition of an id replaces the earlier one, which the game forgets.
    void define(std::int32_t id, std::string_view name);
    // Path nodes belong to a model id, whether or not a model has it yet.
    void markPathObject(std::int32_t id);
    // Every model defined now under this name, in any letter case, is a
    // dynamic object; one defined later under it is not.
    void markDynamic(std::string_view name);

    // The pool an instance of the model takes: dynamic objects are dummies,
    // models with path nodes treadables, the rest buildings. None when no
    // model has the id.
    std::optional<Pool> poolOf(std::int32_t id) const;

private:
    struct Model {
        std::string name; // as lowerAsciiCopy gives it
        bool dynamic = false;
    };
    // Ordered containers: no table to grow and clear as models come, which
    // costs more than the few more comparisons of each lookup.
    std::map<std::int32_t, Model> models_;
    std::multimap<std::string, std::int32_t> idsByName_;
    bool indexed_ = false;
    std::set<std::int32_t> pathObjects_;
};

// What a line of a level file asks of the game.
enum class LevelEntry {
    None,          // blank, or a comment
    Ide,           // read the item definitions at `path`
    Ipl,           // read the item placements at `path`
    PlacesNothing, // textures, collisions, models, the splash screen, zones and the like
    Unreadable,    // a directive the game does not know, or IDE or IPL without a path
};

struct LevelLine {
    LevelEntry entry;
    // Ide, Ipl: the path as written, all that follows the directive (names may hold blanks).
    std::string_view path;
    std::string_view text; // the line without its comment and outer blanks
};

LevelLine readLevelLine(std::string_view line);

// What the lines of a sectioned file (IDE, IPL) belong to.
enum class Section { None, Definitions, PathGroups, Instances, Skipped };

struct SectionName {
    std::string_view word;
    Section section;
};

// IDE and IPL files alike: sections opened by a line whose first word names
// them and closed by "end", "#" comments, and lines outside a section that
// are problems. A section left open at the end of a file ends with it.
class SectionedFileReader : public LineReader {
public:
    bool line(const DataLine& line) final;

protected:
    SectionedFileReader(const SectionName* names, std::size_t count, DataProblems& problems, std::string file);

    // A line of the open section other than "end", without its comment and
    // outer blanks: its first word, and the words after it in `rest`.
    virtual void entry(Section section, std::string_view text, std::string_view first, Words& rest) = 0;
    virtual void sectionOpened(Section) {}
    // A problem of the line being read. A cut line has been reported as
    // such already, and nothing more is said of it.
    void report(DataProblemKind kind, std::string_view token);

private:
    const SectionName* names_;
    std::size_t nameCount_;
    DataProblems& problems_;
    std::string file_;
    Section section_ = Section::None;
    std::uint64_t lineNumber_ = 0;
    bool lineReported_ = false;
};

// An IDE file: defines models by the first two values (id, name) of each
// line of objs, tobj, hier, cars and peds; path groups ("type, id, name",
// then kPathNodesPerGroup node lines) make their model id a path object.
class IdeReader final : public SectionedFileReader {
public:
    static constexpr int kPathNodesPerGroup = 12;

    IdeReader(MapModels& models, DataProblems& problems, std::string file);

private:
    void entry(Section section, std::string_view text, std::string_view first, Words& rest) override;
    void sectionOpened(Section) override { nodesLeft_ = 0; }

    MapModels& models_;
    int nodesLeft_ = 0;
};

// An IPL file: each line of an inst section that reads as
// "id, name, x, y, z, sx, sy, sz, rx, ry, rz, rw" places one instance of the
// model with that id; values after the twelfth are not read.
class IplReader final : public SectionedFileReader {
public:
    IplReader(const MapModels& models, PoolCounts& placed, DataProblems& problems, std::string file);

private:
    void entry(Section section, std::string_view text, std::string_view first, Words& rest) override;

    const MapModels& models_;
    PoolCounts& placed_;
};

// object.dat: the first word of each line names a dynamic object (commas are
// blanks, ";" starts a comment); a line that starts with "*" ends the file.
class ObjectDatReader final : public LineReader {
public:
    ObjectDatReader(MapModels& models, DataProblems& problems, std::string file);
    bool line(const DataLine& line) override;

private:
    MapModels& models_;
    DataProblems& problems_;
    std::string file_;
};

} // namespace quelltide
