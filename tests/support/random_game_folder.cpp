#include "tests/support/random_game_folder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/text/windows1251.h"
#include "tests/support/game_model.h"
#include "tests/support/little_endian.h"
#include "tests/support/random_game_text.h"

namespace quelltide::testing {

namespace {

using generator::DataText;
using generator::FileMode;
using generator::floatText;
using generator::gameFloat;
using generator::QuirkLog;
using generator::Random;
using generator::randomCase;

// The ids of each kind are apart, so that no id the map places is ever a
// hier, cars or peds model.
enum class Kind { Simple, Time, Clump, Vehicle, Ped };
// Ranges include both ends. Peds, cars and hier models lie below 190, the game's own models at 190
// to 197, and map models begin at 200, so moving one bound means checking its neighbours.
constexpr int kFirstPed = 1, kLastPed = 89;
constexpr int kFirstCar = 90, kLastCar = 150;
constexpr int kFirstHier = 160, kLastHier = 189;
// Eight ids. boxesOf uses id - 190 as an index into gameOwnModelBoxes(), so 190 takes entry 0 and
// 197 entry 7; a wider range needs as many boxes there.
constexpr int kFirstGameOwn = 190, kLastGameOwn = 197;
constexpr int kLowPolyGuy = 199;
// The last map id is one below kOverflowIds, so uniqueMapId cannot hand out an id that
// planOverflows defines again.
constexpr int kFirstMapId = 200, kLastMapId = 5469;
// Defined again and again by the overflows, and never placed.
constexpr int kOverflowIds = 5470; // 5470-5499
// Ids 0 to 4499 can carry a path group. planTreadables picks only ids below this bound, and
// planPathGroups uses it to tell when a drawn id still has to be moved past the end.
constexpr int kPathGroups = 4500;
// Each value fails 0 <= id < 5500, the test that writeEffectSection and findPlaceable apply; 5500
// is the first id above that range and -1 the first below it. Definitions with these ids still
// enter mapIds_, so path groups, decoys and damaged scenes may name them.
constexpr int kIdsPastTable[] = {5500, 5501, 6000, 9999, 65535, 1000000, -1, -300};

// A rectangle edge this close to a sector's edge could fall on either side
// of it in the game's 32-bit floats.
constexpr double kSectorMargin = 0.05;

// An inst line uses one of these words as it stands, so each must start with a letter, for an id
// glued to it, and hold neither "end" nor "sta". uniqueName checks only the names it joins itself.
const char* const kNameParts[] = {"lod",  "build", "road",  "tree",  "wall", "dock",  "pier", "shop", "brdg",
                                  "fnce", "hse",   "sub",   "tun",   "rail", "ind",   "com",  "bay",  "apt",
                                  "blk",  "crane", "tank",  "lamp",  "sign", "cargo", "whse", "gdn",  "hosp",
                                  "ware", "chnk",  "flats", "jetty", "lift", "mall",  "park", "cnr",  "yard"};
const char* const kTxdNames[] = {"generic", "industsw", "comnbtm", "suburbne", "bridge", "docks",
                                 "lights",  "trees",    "roads",   "props",    "landne", "indroads"};

// The plan for one definition line. Several of these may share an id, in one file or across files,
// and the one read last holds in the end.
struct Definition {
    int id;
    Kind kind;
    std::string name;                 // small letters
    // Kept as text because the spelling decides which float the game gets, and so whether the
    // model counts as above 300. A line cut at its point is recorded with only the part before it:
    // "299.9999" becomes "299".
    std::string drawDistance = "100"; // simple and time: the first, as written
    // Also the number of draw distances written on the line, of which only the first is kept
    // above.
    int atomics = 1;
};

struct PathGroup {
    int id;
    std::string type; // the header's word
    // planPathGroups puts in twelve. writePathSections splits a group after the first four, so it
    // needs more than that.
    std::vector<int> nodeTypes;
};

struct IdeFile {
    // Empty until writeObjectTypeFiles names the file, except for the overflow file, whose path
    // planOverflows sets. Level lines copy this text, so they can be planned only afterwards.
    std::string path;
    std::vector<Definition> definitions; // as planned
    std::vector<PathGroup> pathGroups;
    // Filled while the lines are written, not while they are planned: a line that was cut,
    // swallowed by a comment, split by a high byte or joined to the one before it leaves no entry.
    // findPlaceable takes its names from this list.
    std::vector<Definition> defines; // the lines that define for certain, in order
};

struct CollisionEntry {
    std::string name; // as written
    GameBox box;
};

// One line of a level file.
struct LevelLine {
    enum class What { Ide, Ipl, Col, MapZone, ModelFile, HierFile, TexDiction, ImagePath, Splash, CdImage };
    What what;
    std::string path; // Windows-1251, "/" between names; empty for SPLASH
    // False where no file is to stand behind the line. writeOtherFiles then writes none, and
    // directive may misspell the path on purpose, which would hide a real file.
    bool exists = true;
};

// Windows-1251 letters folded as Windows compares file names.
std::string foldedPath(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        // The Cyrillic capitals 0xC0 to 0xDF lie 0x20 below their small letters, just as A to Z
        // do, so one step folds both: 0xC4 becomes 0xE4. The capital at 0xA8 is only 0x10 below
        // its small form and needs its own branch. Other bytes stay as they are.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte < 0xE0))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)
            c = static_cast<char>(0xB8);
    }
    return out;
}

// Folds A to Z only, without a locale, and leaves bytes from 0x80 up alone. boxesByName_ is filled
// and searched with keys made here; if one side stopped using it, names in another letter case
// would no longer find their boxes.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A line's tokens joined, with where each begins.
struct Rendered {
    std::string data;
    // starts[i] is the offset in `data` of token i, after any separator before it. The offsets
    // stay right when text is added behind the last token, which writeSimpleDefinition and
    // writeInstance rely on.
    std::vector<std::size_t> starts;
};

// The values an inst line gives, and the checks that keep it inside what the
// game does the same way every time.
struct InstanceValues {
    float position[3];
    // The axis x, y, z and then w. The turn comes from w alone, and the axis need not have length
    // 1.
    float rotation[4];
};

// Tells whether the rectangle of each box, turned and moved as the line says, keeps its four edges
// at least kSectorMargin away from the sector grid. On false the caller draws another position, so
// being too strict costs only retries. With no boxes, any position passes once the rotation does.
bool clearOfSectorEdges(const std::vector<GameBox>& boxes, const InstanceValues& values) {
    double x = values.rotation[0], y = values.rotation[1], z = values.rotation[2];
    const double w = values.rotation[3];
    const double length = std::sqrt(x * x + y * y + z * z);
    // acos needs w within -1 to 1, and an axis of length 0 cannot be scaled to length 1. The one
    // zero axis let through comes with w = 1, which is no turn, and m then stays the identity.
    if (std::abs(w) > 1 || (length == 0 && w != 1)) return false;
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // rows: where x, y and z go
    if (length > 0) {
        x /= length;
        y /= length;
        z /= length;
        // The game turns by -2 acos(w): its cosine is 2w^2 - 1 and its sine -2w sqrt(1 - w^2), with no
        // trigonometry whose last bit could differ between C libraries.
        const double c = 2 * w * w - 1, s = -2 * w * std::sqrt(1 - w * w), t = 1 - c;
        // The axis-angle matrix for row vectors. For the axis z and w = sqrt(0.5), c is 0, s is -1
        // and t is 1, so the x row is (0, -1, 0): a point on +x goes to -y, a quarter turn
        // clockwise.
        const double rows[3][3] = {{c + x * x * t, x * y * t + z * s, z * x * t - y * s},
                                   {x * y * t - z * s, c + y * y * t, y * z * t + x * s},
                                   {z * x * t + y * s, y * z * t - x * s, c + z * z * t}};
        std::memcpy(m, rows, sizeof m);
    }
    for (const GameBox& box : boxes) {
        // Four of the eight corners. For a turn about z they cover all four x-y corners, but about
        // x they may not: a box from -1 to 1 on each axis, turned 45 degrees so that y becomes (y
        // - z) / sqrt(2), gives 0 at all four, and the rectangle has no depth. Taking all eight
        // would check other edges than these.
        const std::array<float, 3> corners[] = {
            box.min, box.max, {box.max[0], box.min[1], box.min[2]}, {box.min[0], box.max[1], box.max[2]}};
        double edges[4] = {INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (const auto& p : corners) {
            // The corner as a row vector times m, then moved by the position. The new z is not
            // needed, as sectors divide only x and y. The sums are done in double, so their own
            // rounding stays far below the margin.
            const double px = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + values.position[0];
            const double py = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + values.position[1];
            edges[0] = std::min(edges[0], px);
            edges[1] = std::max(edges[1], px);
            edges[2] = std::min(edges[2], py);
            edges[3] = std::max(edges[3], py);
        }
        for (const double edge : edges) {
            // Sectors are 40 units wide and counted from -2000. An edge at -1960.03 gives 0.99925,
            // which is 0.03 units from a sector's edge and is turned down; one at -1960.1 is 0.1
            // away and passes. If all corners come out as NaN, the starting infinities stay in
            // place, and the isfinite test turns those down too.
            const double sectors = (edge + 2000) / 40;
            if (!std::isfinite(sectors) || std::abs(sectors - std::round(sectors)) * 40 < kSectorMargin) return false;
        }
    }
    return true;
}

class FolderWriter {
public:
    FolderWriter(std::uint32_t seed, const RandomFolderShape& shape, std::set<std::string>* quirks)
        : random_(seed), shape_(shape), log_(quirks, randomFolderQuirks()) {}

    // The IDE files come first, since they settle the paths that the level lines name and which
    // lines define a model; findPlaceable needs both. The collision files of all areas must be
    // done before any scene, because a placed model's box may stand in another area's file. The
    // level files are written after planTreadables, which still adds a line to gta3Level_.
    GameFolder write() {
        planLayout();
        planModels();
        writeObjectTypeFiles();
        planLevelFiles();
        findPlaceable();
        if (shape_.overflowTreadables) planTreadables();
        writeCollisionFiles();
        writeObjectData();
        writeSceneFiles();
        writeLevelFiles();
        writeOtherFiles();
        return folder_;
    }

private:
    // The folders and names on disk.
    void planLayout() {
        // The letter case is drawn once for each folder and then kept, since addFile throws when
        // one folder turns up in two spellings. Other spellings of a path belong in spelling(),
        // which changes only how a line names it.
        data_ = random_.pick({std::string("DATA"), std::string("data"), std::string("Data")});
        maps_ = data_ + "/" + random_.pick({std::string("MAPS"), std::string("maps"), std::string("Maps")});
        models_ = random_.pick({std::string("MODELS"), std::string("models")});
        coll_ = models_ + "/" + randomCase(random_, "coll");
        std::string levelFolder = data_;
        if (random_.percent(15)) {
            log_.note("level files in a folder of Cyrillic letters");
            levelFolder = random_.pick({std::string("\xC4\xC0\xCD\xCD\xDB\xC5"), std::string("\xCA\xE0\xF0\xF2\xE0")});
        }
        defaultDat_ = levelFolder + "/" + randomCase(random_, "default.dat");
        gta3Dat_ = levelFolder + "/" + randomCase(random_, "gta3.dat");
        // At least one area, because zone lines use areaNames_[0] and planLevelFiles picks from
        // the list of area files.
        const int areas = std::max(1, shape_.areas);
        for (int area = 0; area < areas; ++area) {
            std::string name;
            // The 36 words give at most 1,296 pairs and a taken name is drawn again, so
            // shape_.areas has to stay well below that number for the loop to end. Each area needs
            // its own name because its file paths are made from it.
            do
                name = std::string(random_.pick(kNameParts)) + random_.pick(kNameParts);
            while (std::find(areaNames_.begin(), areaNames_.end(), name) != areaNames_.end());
            areaNames_.push_back(name);
        }
    }

    // Draws until the name is new and then keeps it in names_. A name is one or two words, perhaps
    // with an underscore between, and a number: 14 characters at most, well inside the 24 bytes of
    // a collision name. The check for "sta" has real work to do, since "flats" and "tank" join to
    // "flatstank".
    std::string uniqueName() {
        for (;;) {
            std::string name = random_.pick(kNameParts);
            if (random_.percent(40)) name += random_.percent(50) ? "_" : "";
            if (random_.percent(50)) name += random_.pick(kNameParts);
            name += std::to_string(random_.between(1, 999));
            // No "end" or "sta" inside: a cut line's second part must not start a section word or an MLO line.
            if (name.find("end") != std::string::npos || name.find("sta") != std::string::npos) continue;
            if (names_.insert(name).second) return name;
        }
    }

    // Gives each id once; wanted repeats are made by callers that reuse an id. There are 4,300 ids
    // below 4500 and 970 from there on, and with both ranges used up the loop would not end, which
    // limits how many models a shape can ask for.
    int uniqueMapId() {
        for (;;) {
            // Some past 4,500, where a path group cannot make a path object.
            const int id = random_.percent(12) ? random_.between(4500, kLastMapId) : random_.between(kFirstMapId, 4499);
            if (usedIds_.insert(id).second) return id;
        }
    }

    // Seventy percent lie clearly below 300 and fifteen percent clearly above. The gap from 299 to
    // 301 is left to the edge cases, so that rounding an ordinary value to one decimal or none
    // cannot carry it across 300, on which findPlaceable's choice depends.
    std::string drawDistance() {
        const int kind = random_.below(100);
        if (kind < 70) return floatText(random_, random_.real(15, 299), random_.below(2), log_);
        if (kind < 85) return floatText(random_, random_.real(301, 3000), random_.below(2), log_);
        log_.note("draw distances at the edge of 300");
        // Near 300, 32-bit floats lie 1/32768 apart, about 0.00003. Rounded to the nearest one,
        // 300.00001 and 299.99999 both become 300, which is not above 300, while 300.00002 becomes
        // the next float up, which is. A comparison made in double would judge 300.00001 the other
        // way.
        static const char* const kEdges[] = {"300",       "300.0", "300.00001", "300.0001",   "300.00002",
                                             "299.99999", "3e2",   "3.0001e2",  "300.000001", "299.9999"};
        return random_.pick(kEdges);
    }

    Definition simpleModel(int id, Kind kind) {
        Definition model{id, kind, uniqueName()};
        model.drawDistance = drawDistance();
        model.atomics = random_.percent(80) ? 1 : random_.between(2, 3);
        return model;
    }

    // The models of the default IDE file and of each area's, with their
    // redefinitions, shared names, path groups and 2dfx lines.
    void planModels() {
        ideFiles_.resize(1 + areaNames_.size());
        // A reference into ideFiles_, good only while that vector does not grow. planOverflows
        // appends to it, and runs after the last use of this.
        auto& defaults = ideFiles_[0].definitions;
        for (int i = 0; i < std::max(2, shape_.modelsPerArea / 2); ++i)
            defaults.push_back(simpleModel(uniqueMapId(), Kind::Simple));
        if (random_.percent(40)) {
            log_.note("model 199 a simple model, given the ped box by every peds line");
            defaults.push_back(simpleModel(kLowPolyGuy, Kind::Simple));
        }
        if (random_.percent(15)) {
            log_.note("a car part of the game redefined");
            defaults.push_back(simpleModel(random_.between(kFirstGameOwn, kLastGameOwn), Kind::Simple));
        }
        // Ids of these kinds are drawn without a check for repeats, so two lines may define the
        // same one; findPlaceable lets the later one hold.
        for (int i = random_.between(1, 2); i > 0; --i)
            defaults.push_back({random_.between(kFirstHier, kLastHier), Kind::Clump, uniqueName()});
        for (int i = random_.between(1, 5); i > 0; --i)
            defaults.push_back({random_.between(kFirstCar, kLastCar), Kind::Vehicle, uniqueName()});
        for (int i = random_.between(1, 5); i > 0; --i)
            defaults.push_back({random_.between(kFirstPed, kLastPed), Kind::Ped, uniqueName()});
        // Ten time models at most are drawn here, though copies and twins made further down can
        // add more tobj lines. The count is tested before the draw, so from the tenth on no random
        // number is used for it.
        int timeModels = 0;
        for (std::size_t area = 1; area < ideFiles_.size(); ++area) {
            // The spread is a third by integer division: 250 models give 83 either way, so 167 to
            // 333. For a shape of 0 the spread is 0 too, and the area still gets one model.
            const int count = std::max(1, shape_.modelsPerArea +
                                              random_.between(-shape_.modelsPerArea / 3, shape_.modelsPerArea / 3));
            for (int i = 0; i < count; ++i) {
                const bool time = timeModels < 10 && random_.percent(5);
                timeModels += time;
                ideFiles_[area].definitions.push_back(simpleModel(uniqueMapId(), time ? Kind::Time : Kind::Simple));
            }
            if (random_.percent(15))
                ideFiles_[area].definitions.push_back({random_.between(kFirstPed, kLastPed), Kind::Ped, uniqueName()});
        }
        // Redefinitions (in a later file or further down the same one) and names two ids share.
        for (std::size_t area = 1; area < ideFiles_.size(); ++area) {
            // A copy, because the loop appends to the same file's list, which may move its
            // elements. A redefinition put into a later file is met again when the loop gets
            // there, so one id can be defined many times over.
            const std::vector<Definition> own = ideFiles_[area].definitions;
            for (const Definition& model : own) {
                if (model.kind != Kind::Simple && model.kind != Kind::Time) continue;
                if (random_.percent(8)) {
                    log_.note("a model defined again");
                    Definition again = model;
                    if (random_.percent(50)) again.name = uniqueName();
                    again.drawDistance = drawDistance();
                    // This file or one with a higher index, which is not yet the order of reading,
                    // as planLevelFiles shuffles the area files. For undamaged folders
                    // findPlaceable works out from the level lines which definition holds in the
                    // end.
                    ideFiles_[static_cast<std::size_t>(
                                  random_.between(static_cast<int>(area), static_cast<int>(ideFiles_.size()) - 1))]
                        .definitions.push_back(again);
                } else if (random_.percent(5)) {
                    log_.note("two ids of one name");
                    Definition twin = simpleModel(uniqueMapId(), model.kind);
                    // The twin has an id of its own and drops the fresh name that simpleModel took
                    // for it; that name stays used up. With collisions on, at most the lowest id
                    // of a shared name can be placed in an undamaged folder.
                    twin.name = model.name;
                    ideFiles_[area].definitions.push_back(twin);
                }
            }
        }
        for (int i = random_.below(3); i > 0; --i) {
            log_.note("a definition with an id past the table");
            Definition outside = simpleModel(random_.pick(kIdsPastTable), Kind::Simple);
            ideFiles_[static_cast<std::size_t>(random_.below(static_cast<int>(ideFiles_.size())))]
                .definitions.push_back(outside);
        }
        for (IdeFile& file : ideFiles_) {
            for (const Definition& model : file.definitions)
                if (model.kind == Kind::Simple || model.kind == Kind::Time) {
                    // Names that a later definition replaces are kept as well. Which name an id
                    // has when a collision file is read depends on the order of the level lines,
                    // so boxesOf gathers the boxes of them all.
                    namesOf_[model.id].insert(model.name);
                    // 190 to 197 and 199 are left out because the damaged branch of findPlaceable
                    // adds them by rules of its own, and would otherwise list them twice.
                    if (model.id != kLowPolyGuy && (model.id < kFirstGameOwn || model.id > kLastGameOwn))
                        mapIds_.insert(model.id);
                } else if (model.kind == Kind::Ped) {
                    pedNames_.insert(model.name);
                }
        }
        planPathGroups();
        // Last, so that the surplus file gets no path groups and its ids never reach mapIds_ or
        // namesOf_, from which ids are drawn.
        if (shape_.overflowStores) planOverflows();
    }

    void planPathGroups() {
        // Never empty, since the default file gets at least two map models; the picks below depend
        // on that.
        const std::vector<int> ids(mapIds_.begin(), mapIds_.end());
        for (std::size_t file = 0; file < ideFiles_.size(); ++file) {
            std::vector<PathGroup>& groups = ideFiles_[file].pathGroups;
            for (int i = random_.below(shape_.overflowTreadables ? 5 : 4); i > 0; --i) {
                PathGroup group{random_.pick(ids), random_.percent(50) ? "ped" : "car", {}};
                if (!groups.empty() && random_.percent(15)) {
                    log_.note("a path group whose type word is neither ped nor car");
                    group.type = random_.pick(
                        {std::string("PED"), std::string("boat"), std::string("pedx"), std::string("Car")});
                }
                if (random_.percent(8)) {
                    log_.note("a path group id past 4,499");
                    group.id = random_.percent(60) ? random_.pick(ids) : random_.pick(kIdsPastTable);
                    // A drawn map id may be below 4500, such as 812, and is then replaced by one
                    // from 4500 to 5499; a drawn 5100 or -1 is kept.
                    if (group.id < kPathGroups && group.id >= 0) group.id = random_.between(4500, 5499);
                } else if (random_.percent(3)) {
                    log_.note("a path group id that wraps at 16 bits");
                    // Only the upper bits change: 812 becomes 66348, and its low 16 bits are 812
                    // again.
                    group.id = random_.pick(ids) + 65536;
                }
                for (int node = 0; node < 12; ++node)
                    group.nodeTypes.push_back(random_.between(0, 2));
                // Node 0 gets odds of its own, as its type settles whether the group makes a path
                // object: 12 percent wrap, 13 percent are 0, and in the rest a drawn 0 is turned
                // into 1, so a plain zero is no more common than meant.
                const int first = random_.below(100);
                if (first < 12) {
                    log_.note("a node type that a signed byte wraps");
                    // Kept in a signed byte, 256, 512 and -256 become 0, 257 becomes 1 and -1
                    // stays -1. For three of the five a number that is not zero on the line is
                    // zero once stored.
                    group.nodeTypes[0] = random_.pick({256, 257, -1, 512, -256});
                } else if (first < 25) {
                    group.nodeTypes[0] = 0;
                } else if (group.nodeTypes[0] == 0) {
                    group.nodeTypes[0] = 1;
                }
                groups.push_back(group);
            }
        }
    }

    // Definitions past every store: each kind again and again on a few ids never placed.
    void planOverflows() {
        IdeFile overflow;
        overflow.path = maps_ + "/" + randomCase(random_, "overflow.ide");
        // The ids keep clear of one another: 5470 to 5479 for objs, 5480 to 5484 for tobj and 5490
        // for the 2dfx lines. The hier, peds and cars lines use the first ids of their own ranges,
        // and so may define the default file's models again.
        for (int kind = 0; kind < 6; ++kind) {
            switch (kind) {
            case 0:
                log_.note("more objs definitions than the simple store holds");
                // The bound is drawn anew at each test, so each pass uses up a random number, and
                // the loop stops after 4,993 to 4,996 lines. The loops in the next four cases work
                // the same way.
                for (int i = 0; i < 4993 + random_.below(4); ++i)
                    overflow.definitions.push_back(
                        {kOverflowIds + i % 10, Kind::Simple, "ovf" + std::to_string(i % 10)});
                break;
            case 1:
                log_.note("more tobj definitions than the time store holds");
                for (int i = 0; i < 31 + random_.below(3); ++i)
                    overflow.definitions.push_back(
                        {kOverflowIds + 10 + i % 5, Kind::Time, "ovt" + std::to_string(i % 5)});
                break;
            case 2:
                log_.note("more hier definitions than the clump store holds");
                for (int i = 0; i < 6 + random_.below(3); ++i)
                    overflow.definitions.push_back({kFirstHier + i % 3, Kind::Clump, "ovh" + std::to_string(i % 3)});
                break;
            case 3:
                log_.note("more peds definitions than the ped store holds");
                for (int i = 0; i < 91 + random_.below(3); ++i)
                    overflow.definitions.push_back({kFirstPed + i % 4, Kind::Ped, "ovp" + std::to_string(i % 4)});
                break;
            case 4:
                log_.note("more cars definitions than the vehicle store holds");
                for (int i = 0; i < 121 + random_.below(3); ++i)
                    overflow.definitions.push_back({kFirstCar + i % 4, Kind::Vehicle, "ovc" + std::to_string(i % 4)});
                break;
            default:
                log_.note("more 2dfx lines than the 2dfx store holds");
                // The 2dfx lines need a defined model to name, so 5490 gets one here. Only their
                // number is settled now; writeObjectTypeFiles writes them.
                overflow.definitions.push_back({kOverflowIds + 20, Kind::Simple, "ovfx"});
                overflowEffects_ = 2001 + random_.below(3);
                break;
            }
        }
        ideFiles_.push_back(overflow);
        // At least 1, as the default file sits at index 0. That is why 0 can stand for no overflow
        // file.
        overflowIde_ = ideFiles_.size() - 1;
    }

    // ---- IDE files ------------------------------------------------------------------------------

    // A model's name as a collision entry or object.dat spells it.
    std::string nameAgain(const std::string& name) {
        // Names are matched in any letter case, so this changes only their look. The note depends
        // on a real change, because randomCase may hand back the same text.
        std::string spelled = randomCase(random_, name);
        if (spelled != name) log_.note("model names in another letter case");
        return spelled;
    }

    std::string idText(int id) {
        // "+812" and "00812" both read as 812. A negative id keeps its plain form, since "+-1" is
        // no number.
        if (id >= 0 && random_.percent(4)) {
            log_.note("ids with a plus sign or leading zeros");
            return (random_.percent(50) ? "+" : "00") + std::to_string(id);
        }
        return std::to_string(id);
    }

    Rendered render(const std::vector<std::string>& tokens, FileMode mode, bool glueFirstTwo = false) {
        Rendered out;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            // Without the first separator the id runs into the name, as in "812dock", where the
            // number ends at the first letter. The start is taken after the separator, so that a
            // cut lands on the token itself.
            if (i > 0 && !(i == 1 && glueFirstTwo)) out.data += generator::separator(random_, mode, log_);
            out.starts.push_back(out.data.size());
            out.data += tokens[i];
        }
        return out;
    }

    // What a line written in one of the forms below gives the game.
    enum class Read { Whole, Nothing, CutAtPoint };

    // Writes `line` whole, after 255 bytes of blanks or a long comment, or cut
    // where its parts read nothing (`inertCuts`) or at the point of its draw
    // distance (`pointCut`).
    Read writeData(DataText& text, const Rendered& line, const std::vector<std::size_t>& inertCuts,
                   std::optional<std::size_t> pointCut = std::nullopt, const char* cutQuirk = nullptr) {
        // One draw picks the form: 0 to 2 blanks, 3 to 5 a long comment, 6 to 8 a cut, 9 and 10 a
        // comment that swallows the start, 11 to 13 a cut at the point, and the rest a plain line.
        // A form that lacks its offsets falls through: without inert cuts, 6 to 13 become a point
        // cut if one is given and a plain line if not. A caller that records definitions must go
        // by the result.
        const int form = random_.below(100);
        if (form < 3) {
            text.afterPadding(line.data);
        } else if (form < 6) {
            text.afterLongComment(line.data);
        } else if (form < 9 && !inertCuts.empty()) {
            if (cutQuirk) log_.note(cutQuirk);
            text.cutAt(line.data, random_.pick(inertCuts));
            return Read::Nothing;
        } else if (form < 11 && !inertCuts.empty()) {
            text.commentSwallowing(line.data, random_.pick(inertCuts));
            return Read::Nothing;
        } else if (form < 14 && pointCut) {
            log_.note("a draw distance cut at its point by the 255-byte rule");
            text.cutAt(line.data, *pointCut);
            return Read::CutAtPoint;
        } else {
            text.line(line.data);
        }
        return Read::Whole;
    }

    // Offsets inside `token` (starting at `start`) between two letters: a
    // cut there leaves a second part that starts with a letter.
    static void cutsInsideWord(const std::string& token, std::size_t start, std::vector<std::size_t>& cuts) {
        // For "dock12" starting at 5 the cuts are 6, 7 and 8. None is offered before a digit,
        // because a second part that starts with one could be read as an id.
        for (std::size_t i = 1; i < token.size(); ++i)
            if (std::isalpha(static_cast<unsigned char>(token[i])) &&
                std::isalpha(static_cast<unsigned char>(token[i - 1])))
                cuts.push_back(start + i);
    }

    std::string trailer(FileMode mode) {
        const int kind = random_.below(100);
        if (kind < 6) {
            log_.note("a # after the values");
            return generator::separator(random_, mode, log_) + "# " + random_.pick(kNameParts);
        }
        if (kind < 9) {
            log_.note("a zero byte ends the line");
            // The zero byte is made by count, since a literal that begins with one would be taken
            // as empty. The numbers after it would count as further values if the zero did not end
            // the line.
            return std::string(1, '\0') + "1 2 3 junk";
        }
        return "";
    }

    // A definition of objs or tobj. The game takes it whole, cut at its draw
    // distance's point, or not at all.
    void writeSimpleDefinition(DataText& text, IdeFile& file, const Definition& model) {
        // Each line of the overflow file has to define its model, or the stores would not be
        // filled past their size, so these lines skip the odd forms below. A tobj line needs its
        // two hours as well.
        if (plainLines_) {
            text.line(std::to_string(model.id) + " " + model.name + " generic 1 " + model.drawDistance + " 0" +
                      (model.kind == Kind::Time ? " 20 6" : ""));
            file.defines.push_back(model);
            return;
        }
        std::vector<std::string> tokens = {idText(model.id), randomCase(random_, model.name), random_.pick(kTxdNames),
                                           std::to_string(model.atomics)};
        // The draw stands before the test of the shape, so damaged and undamaged folders use up
        // the same numbers here. The distances written, and the count kept in `defines`, still
        // follow the plan; findPlaceable reads that count only for undamaged folders.
        if (random_.percent(3) && shape_.damaged) {
            log_.note("atomics outside 1-3");
            tokens[3] = random_.percent(50) ? "0" : "4";
        }
        tokens.push_back(model.drawDistance);
        for (int i = 1; i < model.atomics; ++i)
            tokens.push_back(floatText(random_, random_.real(10, 500), 0, log_));
        tokens.push_back(std::to_string(random_.pick({0, 0, 1, 4, 128, 2097152})));
        if (model.kind == Kind::Time) {
            tokens.push_back(std::to_string(random_.between(0, 23)));
            tokens.push_back(std::to_string(random_.between(0, 23)));
        }
        if (random_.percent(3) && model.name.size() >= 2) {
            // The name splits in two, the values shift, and the line does not read 4 values.
            log_.note("a byte 0x80-0xFF inside a name");
            // At least one character stays on each side of the byte. The line is left out of
            // `defines`, so no later step counts on this definition.
            const std::size_t at =
                static_cast<std::size_t>(random_.between(1, static_cast<int>(model.name.size()) - 1));
            tokens[1].insert(at, 1, '\xE9');
            text.line(render(tokens, FileMode::Binary).data);
            return;
        }
        const Rendered line = render(tokens, FileMode::Binary);
        std::vector<std::size_t> cuts;
        cutsInsideWord(tokens[1], line.starts[1], cuts);
        std::optional<std::size_t> pointCut;
        const std::size_t point = tokens[4].find('.');
        // "150.5" may be cut into "150" and ".5". No cut is offered for "300" or "3e2", which have
        // no point, nor where no digit stands before it, as the first part would then end without
        // a distance.
        if (point != std::string::npos && point + 1 < tokens[4].size() && point > 0 &&
            std::isdigit(static_cast<unsigned char>(tokens[4][point - 1])))
            pointCut = line.starts[4] + point;
        // The trailer goes on a copy, after the last token, so the offsets taken from `line` hold
        // for it too.
        Rendered whole = line;
        whole.data += trailer(FileMode::Binary);
        const Read read = writeData(text, whole, cuts, pointCut);
        if (read == Read::Nothing) return;
        Definition defined = model;
        // The recorded distance has to follow the cut: "300.0001" is above 300, but its first
        // part, "300", is not, and findPlaceable would otherwise take the model for a big one.
        if (read == Read::CutAtPoint) defined.drawDistance = tokens[4].substr(0, point);
        file.defines.push_back(defined);
    }

    void writeOtherDefinition(DataText& text, IdeFile& file, const Definition& model) {
        std::vector<std::string> tokens = {plainLines_ ? std::to_string(model.id) : idText(model.id),
                                           randomCase(random_, model.name), random_.pick(kTxdNames)};
        // 1 means that the name may be cut. The cars branch sets another value, which leaves
        // `cuts` empty, so writeData returns Whole for each cars line and the model is recorded.
        std::size_t nameCutsFrom = 1;
        switch (model.kind) {
        case Kind::Vehicle:
            for (const char* value : {"car", "LANDSTAL", "LANDSTK", "null", "richfamily", "10", "7", "0", "250", "0.8"})
                tokens.push_back(value);
            nameCutsFrom = tokens.size(); // a cars line with an id and a name defines: no cuts
            break;
        case Kind::Ped:
            for (const char* value : {"CIVMALE", "STAT_STREET_GUY", "man"})
                tokens.push_back(value);
            tokens.push_back(
                random_.pick({std::string("0"), std::string("1F"), std::string("0x3"), std::string("ff")}));
            tokens.push_back("null");
            break;
        default: break;
        }
        const Rendered line = render(tokens, FileMode::Binary);
        if (plainLines_) {
            text.line(line.data);
            file.defines.push_back(model);
            return;
        }
        std::vector<std::size_t> cuts;
        if (nameCutsFrom == 1) cutsInsideWord(tokens[1], line.starts[1], cuts);
        if (writeData(text, line, cuts) == Read::Whole) file.defines.push_back(model);
    }

    void writePathGroupStart(DataText& text, const PathGroup& group) {
        text.line(render({group.type, std::to_string(group.id), random_.pick(kNameParts)}, FileMode::Binary).data);
    }

    void writePathNode(DataText& text, int type) {
        std::vector<std::string> tokens = {std::to_string(type), std::to_string(random_.between(-1, 11)), "0"};
        for (int i = 0; i < 3; ++i)
            tokens.push_back(floatText(random_, random_.real(-20, 20), 1, log_));
        tokens.push_back("1");
        text.line(render(tokens, FileMode::Binary).data);
    }

    void writeEffect(DataText& text, int id) {
        std::vector<std::string> tokens = {std::to_string(id)};
        for (int i = 0; i < 3; ++i)
            tokens.push_back(floatText(random_, random_.real(-5, 5), 2, log_));
        for (int i = 0; i < 4; ++i)
            tokens.push_back(std::to_string(random_.between(0, 255)));
        // The type number and the values after it belong together and must be changed together: 0
        // is followed by two quoted names and eight numbers, 1 by five numbers.
        if (random_.percent(30)) {
            tokens.push_back("0");
            for (const char* value : {"\"coronastar\"", "\"shad_exp\"", "100", "5", "1", "2", "40", "0", "0", "0"})
                tokens.push_back(value);
        } else {
            tokens.push_back("1");
            for (const char* value : {"2", "0", "0", "1", "0.5"})
                tokens.push_back(value);
        }
        text.line(render(tokens, FileMode::Binary).data);
    }

    // The section word and closing word, sometimes longer than the four
    // letters the game compares, and comments and blank lines between.
    std::string sectionWord(const char* word) {
        if (random_.percent(8)) {
            log_.note("a section word with more letters after it");
            return std::string(word) + random_.pick({std::string("X"), std::string("_old"), std::string(" # section")});
        }
        return word;
    }

    void endSection(DataText& text) {
        if (random_.percent(8)) {
            log_.note("an end with more letters after it");
            text.line(random_.pick({std::string("endx"), std::string("end # of section"), std::string("ends")}));
        } else {
            text.line("end");
        }
    }

    // Writes nothing in 84 of 100 calls, and otherwise one line that holds no data: a comment, an
    // empty line or only blanks. It can therefore stand between any two lines of a section without
    // changing what they give. Each call uses at least one random number.
    void chatter(DataText& text) {
        const int kind = random_.below(100);
        if (kind < 8)
            text.line("# " + std::string(random_.pick(kNameParts)) + " " + random_.pick(kNameParts));
        else if (kind < 12)
            text.line("");
        else if (kind < 14) {
            log_.note("a line of blanks and control bytes");
            text.line(" \t\x01\xA0 ");
        } else if (kind < 16) {
            log_.note("a # after blanks");
            text.line("  \t# " + std::string(random_.pick(kNameParts)));
        }
    }

    // A section in capitals or a stray end: the game opens nothing, and reads
    // nothing until the next section word.
    void decoy(DataText& text, bool scene) {
        // The lines use real map ids, so a loader that took the section as open would redefine a
        // model or place one at 10, 10, 10, and its result would differ. Both forms close with the
        // same "end", which for the second is the whole of it.
        if (random_.percent(50)) {
            log_.note("a section word in capitals");
            text.line(scene ? "INST" : "OBJS");
            const std::vector<int> ids(mapIds_.begin(), mapIds_.end());
            for (int i = ids.empty() ? 0 : random_.between(1, 2); i > 0; --i) {
                const std::string id = std::to_string(random_.pick(ids));
                text.line(scene ? id + " decoy 10 10 10 1 1 1 0 0 0 1" : id + " decoy generic 1 100 0");
            }
        } else {
            log_.note("an end outside a section");
        }
        text.line("end");
    }

    // The IDE files in the order the level files first name them.
    void writeObjectTypeFiles() {
        for (std::size_t i = 0; i < ideFiles_.size(); ++i) {
            IdeFile& file = ideFiles_[i];
            if (file.path.empty())
                file.path =
                    i == 0 ? data_ + "/" + randomCase(random_, "default.ide")
                           : maps_ + "/" + areaNames_[i - 1] + "/" + randomCase(random_, areaNames_[i - 1] + ".ide");
            DataText text(random_, FileMode::Binary, log_);
            // overflowIde_ is 0 when there is no overflow file, hence the second test: without it
            // the default file would then lose all its odd forms.
            plainLines_ = i == overflowIde_ && i > 0;
            if (random_.percent(5)) {
                log_.note("a byte-order mark");
                text.bytes() += "\xEF\xBB\xBF";
            }
            if (random_.percent(20)) decoy(text, false);
            writeDefinitionSections(text, file);
            writePathSections(text, file);
            writeEffectSection(text, file, i);
            // Without an overflow file this also holds for i = 0, but overflowEffects_ is 0 then
            // and the loop writes nothing.
            if (i == overflowIde_) {
                for (int e = 0; e < overflowEffects_; ++e) {
                    if (e == 0) text.line("2dfx");
                    text.line(std::to_string(kOverflowIds + 20) + " 0 0 1 255 255 255 200 1 2 0 0 1 0.5");
                    if (e + 1 == overflowEffects_) text.line("end");
                }
            }
            addFile(file.path, text.bytes());
            // Added only once the file is written, so while its 2dfx section is being made the set
            // knows just the earlier files, and writeEffectSection has to look at the file's own
            // definitions too.
            for (const Definition& model : file.defines)
                definedSoFar_.insert(model.id);
        }
    }

    void writeDefinitionSections(DataText& text, IdeFile& file) {
        static const std::pair<Kind, const char*> kSections[] = {{Kind::Simple, "objs"},
                                                                 {Kind::Time, "tobj"},
                                                                 {Kind::Clump, "hier"},
                                                                 {Kind::Vehicle, "cars"},
                                                                 {Kind::Ped, "peds"}};
        for (const auto& [kind, word] : kSections) {
            // Pointers into file.definitions, which does not change while the sections are
            // written; only file.defines grows. The planned order within a kind is kept, so a
            // redefinition in the same file still follows the line it replaces.
            std::vector<const Definition*> lines;
            for (const Definition& model : file.definitions)
                if (model.kind == kind) lines.push_back(&model);
            if (lines.empty()) continue;
            chatter(text);
            text.line(sectionWord(word));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                chatter(text);
                if ((kind == Kind::Simple || kind == Kind::Time) && i + 1 < lines.size() && !plainLines_ &&
                    random_.percent(3)) {
                    // A CR alone does not end a line in a binary file: the second definition is read as extra values.
                    log_.note("a lone CR joins two lines");
                    // Both halves are written with one atomic and one distance, whatever was
                    // planned, so that the first is complete before the second begins. `defined`
                    // records the same count, and the extra ++i passes over the second definition,
                    // which the game never sees as a line of its own.
                    const auto tokensOf = [&](const Definition& model) {
                        return render({std::to_string(model.id), model.name, "generic", "1", model.drawDistance, "0"},
                                      FileMode::Binary)
                            .data;
                    };
                    text.line(tokensOf(*lines[i]) + "\r" + tokensOf(*lines[i + 1]));
                    Definition defined = *lines[i];
                    defined.atomics = 1;
                    file.defines.push_back(defined);
                    ++i;
                    continue;
                }
                if (kind == Kind::Simple || kind == Kind::Time)
                    writeSimpleDefinition(text, file, *lines[i]);
                else
                    writeOtherDefinition(text, file, *lines[i]);
                if (kind == Kind::Simple && random_.percent(2)) {
                    log_.note("END inside a section, read as one of its lines");
                    text.line("END");
                }
            }
            endSection(text);
        }
    }

    // The path groups, the last one now and then split by an end: its
    // remaining nodes come first in the next path section.
    void writePathSections(DataText& text, const IdeFile& file) {
        if (file.pathGroups.empty()) return;
        const bool split = random_.percent(30);
        std::size_t nodesLeft = 0;
        text.line(sectionWord("path"));
        for (std::size_t g = 0; g < file.pathGroups.size(); ++g) {
            const PathGroup& group = file.pathGroups[g];
            writePathGroupStart(text, group);
            for (std::size_t node = 0; node < group.nodeTypes.size(); ++node) {
                // A split group stops after nodes 0 to 3. The section ends, an empty 2dfx section
                // follows, and a new path section goes on with nodes 4 to 11 and no header line,
                // since a header would begin another group.
                if (split && g + 1 == file.pathGroups.size() && node == 4) {
                    nodesLeft = node;
                    break;
                }
                if (random_.percent(5)) chatter(text);
                writePathNode(text, group.nodeTypes[node]);
            }
        }
        endSection(text);
        if (!split) return;
        log_.note("a path group split by end");
        text.line("2dfx");
        text.line("end");
        text.line("path");
        const PathGroup& last = file.pathGroups.back();
        for (std::size_t node = nodesLeft; node < last.nodeTypes.size(); ++node)
            writePathNode(text, last.nodeTypes[node]);
        text.line("end");
    }

    void writeEffectSection(DataText& text, const IdeFile& file, std::size_t index) {
        std::vector<int> ids;
        // Models defined by now: in earlier files and further up this one.
        for (const Definition& model : file.defines)
            ids.push_back(model.id);
        if (index > 0)
            for (const Definition& model : ideFiles_[0].defines)
                ids.push_back(model.id);
        // Ids past the table may well stand in `defines`, but here they are taken out, so that one
        // turns up in a 2dfx line only through the noted case below.
        ids.erase(std::remove_if(ids.begin(), ids.end(), [](int id) { return id < 0 || id >= 5500; }), ids.end());
        const int count = random_.below(4);
        if (count == 0 || ids.empty()) return;
        text.line(sectionWord("2dfx"));
        for (int i = 0; i < count; ++i) {
            int id = random_.pick(ids);
            if (random_.percent(8)) {
                log_.note("a 2dfx line with an id past the table");
                id = random_.pick(kIdsPastTable);
            } else if (shape_.damaged && random_.percent(10)) {
                log_.note("a 2dfx line for a model not defined by then");
                // definedSoFar_ covers the earlier files and `ids` this one, so the id has to be
                // missing from both.
                do
                    id = random_.between(kFirstMapId, kLastMapId);
                while (definedSoFar_.count(id) || std::count(ids.begin(), ids.end(), id));
            }
            writeEffect(text, id);
        }
        endSection(text);
    }

    // ---- level files ----------------------------------------------------------------------------

    std::string ideName(std::size_t index) const { return ideFiles_[index].path; }

    // Lists what the two level files will name, in the order of reading; writeLevelFile turns the
    // lists into text later. colPaths_ and iplPaths_ hold one entry per area in the order of
    // areaNames_. They are shuffled only as copies, because the collision and scene writers find
    // them by area index.
    void planLevelFiles() {
        for (std::size_t area = 0; area < areaNames_.size(); ++area) {
            colPaths_.push_back(coll_ + "/" + randomCase(random_, areaNames_[area] + ".col"));
            iplPaths_.push_back(maps_ + "/" + areaNames_[area] + "/" + randomCase(random_, areaNames_[area] + ".ipl"));
        }
        genericCol_ = coll_ + "/" + randomCase(random_, "generic.col");
        if (random_.percent(30)) {
            log_.note("an IPL line in the first level file: object.dat read twice");
            defaultIpl_ = data_ + "/" + randomCase(random_, "default.ipl");
        }
        // The names are drawn first and cleared afterwards, so the stream of random numbers is the
        // same with and without collisions. Empty paths keep all collision lines out below.
        if (!shape_.collisions) {
            colPaths_.clear();
            genericCol_.clear();
        }

        using What = LevelLine::What;
        defaultLevel_.push_back({What::TexDiction, models_ + "/GENERIC.TXD", random_.percent(50)});
        if (random_.percent(50)) defaultLevel_.push_back({What::ModelFile, models_ + "/GENERIC.DFF"});
        defaultLevel_.push_back({What::Ide, ideName(0)});
        if (!genericCol_.empty()) defaultLevel_.push_back({What::Col, genericCol_});
        if (!defaultIpl_.empty()) defaultLevel_.push_back({What::Ipl, defaultIpl_});
        if (random_.percent(30)) defaultLevel_.push_back({What::Splash, ""});

        // Undamaged: every definition, then every collision file, then every
        // scene, so that each placed model has its box. A collision file
        // named early finds models not defined yet.
        if (!colPaths_.empty() && random_.percent(30)) {
            log_.note("a collision file read before the models it names");
            gta3Level_.push_back({What::Col, random_.pick(colPaths_)});
        }
        if (random_.percent(40)) gta3Level_.push_back({What::MapZone, data_ + "/" + randomCase(random_, "map.zon")});
        std::vector<std::size_t> areaIdes;
        // From 1 to the number of areas, which leaves out the default file at 0 and the overflow
        // file behind the areas.
        for (std::size_t i = 1; i < 1 + areaNames_.size(); ++i)
            areaIdes.push_back(i);
        random_.shuffle(areaIdes);
        for (const std::size_t i : areaIdes)
            gta3Level_.push_back({What::Ide, ideName(i)});
        if (random_.percent(20)) {
            log_.note("an IDE file named twice");
            gta3Level_.push_back({What::Ide, ideName(random_.pick(areaIdes))});
        }
        // Named after the areas' files, so that the map's own definitions reach the stores before
        // the surplus does.
        if (overflowIde_) gta3Level_.push_back({What::Ide, ideName(overflowIde_)});
        if (random_.percent(30))
            gta3Level_.push_back({What::HierFile, models_ + "/" + randomCase(random_, "hier.dff")});
        std::vector<std::string> cols = colPaths_;
        random_.shuffle(cols);
        for (const std::string& col : cols)
            gta3Level_.push_back({What::Col, col});
        if (!cols.empty() && random_.percent(20)) {
            log_.note("a collision file named twice");
            gta3Level_.push_back({What::Col, random_.pick(cols)});
        }
        std::vector<std::string> ipls = iplPaths_;
        random_.shuffle(ipls);
        for (const std::string& ipl : ipls)
            gta3Level_.push_back({What::Ipl, ipl});
        if (random_.percent(20)) {
            log_.note("an IPL file named twice");
            gta3Level_.push_back({What::Ipl, random_.pick(ipls)});
        }
        if (random_.percent(30)) gta3Level_.push_back({What::CdImage, models_ + "/gta3.img"});
        if (random_.percent(20)) gta3Level_.push_back({What::ImagePath, "textures"});

        if (shape_.damaged) damageLevelFiles();
    }

    void damageLevelFiles() {
        using What = LevelLine::What;
        // Files out of order: a scene before the definitions it places, definitions after the boxes.
        for (int moves = random_.percent(40) ? random_.between(1, 2) : 0; moves > 0 && gta3Level_.size() > 1; --moves) {
            log_.note("directives out of order");
            const auto from = gta3Level_.begin() + random_.below(static_cast<int>(gta3Level_.size()));
            // Copied before the erase destroys it. The new place is drawn from one more slot than
            // there are lines left, so the end is possible, and so is the old place.
            const LevelLine moved = *from;
            gta3Level_.erase(from);
            gta3Level_.insert(gta3Level_.begin() + random_.below(static_cast<int>(gta3Level_.size()) + 1), moved);
        }
        static const std::pair<What, const char*> kMissing[] = {
            {What::Ide, "an IDE file missing"},
            {What::Ipl, "an IPL file missing"},
            {What::Col, "a collision file missing"},
            {What::MapZone, "a map zone file missing"},
            {What::ModelFile, "a MODELFILE file missing"},
            {What::HierFile, "a HIERFILE file missing"},
        };
        for (const auto& [what, quirk] : kMissing) {
            if (!random_.percent(12)) continue;
            log_.note(quirk);
            // A missing file is an extra line with a name that no writer uses; the lines for real
            // files stay. The line can land anywhere in the list, before the first or after the
            // last.
            LevelLine line{what, maps_ + "/" + randomCase(random_, "nosuch.dat"), false};
            auto& level = random_.percent(30) ? defaultLevel_ : gta3Level_;
            level.insert(level.begin() + random_.below(static_cast<int>(level.size()) + 1), line);
        }
        if (random_.percent(10)) {
            log_.note("a level file missing");
            missingSlot_ = random_.percent(50) ? 24 : 25;
        } else if (random_.percent(5)) {
            log_.note("no level file");
            missingSlot_ = 2425;
        }
    }

    // ---- who is placed, and with which boxes ----------------------------------------------------

    // The models the IPL files may place. Undamaged, only models that have a
    // collision by then, or need none.
    void findPlaceable() {
        // A damaged folder may place any map id, whether or not it ends up defined or has a box.
        // The names are taken in file order here and not in the order of the level lines: they
        // serve to spell collision and object.dat entries, and do not promise that those find
        // their model.
        if (shape_.damaged) {
            for (const int id : mapIds_)
                placeable_.push_back(id);
            for (int id = kFirstGameOwn; id <= kLastGameOwn; ++id)
                placeable_.push_back(id);
            if (namesOf_.count(kLowPolyGuy)) placeable_.push_back(kLowPolyGuy);
            for (int i = 0; i < 3; ++i)
                placeable_.push_back(random_.between(kFirstMapId, kLastMapId)); // maybe never defined
            defaultPlaceable_ = placeable_;
            for (const Definition& model : ideFiles_[0].defines)
                if (model.kind == Kind::Simple || model.kind == Kind::Time) defaultNames_[model.id] = model.name;
            for (const IdeFile& file : ideFiles_)
                for (const Definition& model : file.defines)
                    if (model.kind == Kind::Simple || model.kind == Kind::Time) finalNames_[model.id] = model.name;
            return;
        }
        // The name each id has in the end, and who holds each name first.
        std::map<int, Definition> finalOf, defaultOf;
        for (const Definition& model : ideFiles_[0].defines)
            defaultOf[model.id] = model;
        finalOf = defaultOf;
        // Goes by the level lines in the order of reading and lets each definition overwrite the
        // one before, so a file named twice counts at both places. The paths can be compared as
        // they are, because the lines copied them from the files.
        for (const LevelLine& line : gta3Level_)
            if (line.what == LevelLine::What::Ide)
                for (const IdeFile& file : ideFiles_)
                    if (file.path == line.path)
                        for (const Definition& model : file.defines)
                            finalOf[model.id] = model;
        const auto choose = [&](const std::map<int, Definition>& models, std::vector<int>& out) {
            // The map runs upward through the ids, so the first holder of a name is its lowest id,
            // and models of any kind count. If 812 and 2040 are both "dock7", a collision entry of
            // that name goes to 812, and 2040 is not placed while collisions are on.
            std::map<std::string, int> firstHolder;
            for (const auto& [id, model] : models)
                if (id >= 0 && id < 5500 && !firstHolder.count(model.name)) firstHolder[model.name] = id;
            for (const auto& [id, model] : models) {
                if (id < 0 || id >= 5500 || (model.kind != Kind::Simple && model.kind != Kind::Time)) continue;
                if (id >= kOverflowIds) continue;
                // Big models need no box. They are therefore the only map models placed when the
                // shape has no collision files, and sureBig_ remembers them for object.dat.
                const bool big = model.atomics >= 1 && model.atomics <= 3 && gameFloat(model.drawDistance) > 300.0f;
                if (shape_.collisions ? firstHolder[model.name] == id : big) {
                    out.push_back(id);
                    if (big) sureBig_.insert(id);
                }
            }
            // The game's own models have boxes of their own. One that an IDE line names is left to
            // the loop above, which treats it like any other model.
            for (int id = kFirstGameOwn; id <= kLastGameOwn; ++id)
                if (!namesOf_.count(id)) out.push_back(id);
        };
        // The first call describes the moment when the default scene is read, with only the
        // default IDE file's models defined; the second describes the state after all IDE lines.
        // sureBig_ gathers from both.
        choose(defaultOf, defaultPlaceable_);
        choose(finalOf, placeable_);
        for (const auto& [id, model] : finalOf)
            if (model.kind == Kind::Simple || model.kind == Kind::Time) finalNames_[id] = model.name;
        for (const auto& [id, model] : defaultOf)
            if (model.kind == Kind::Simple || model.kind == Kind::Time) defaultNames_[id] = model.name;
    }

    // Every box a placement of `id` might have: any collision entry under any
    // name the id ever has; the game's own boxes; for 199, the ped box and
    // every entry that reaches it.
    std::vector<GameBox> boxesOf(int id) const {
        // The list may be too long but must not be too short: a box the model never gets only
        // turns more positions away, while one left out could let an edge fall on a sector's edge
        // unnoticed.
        std::vector<GameBox> boxes;
        const auto addNamed = [&](const std::string& name) {
            const auto found = boxesByName_.find(lower(name));
            if (found != boxesByName_.end()) boxes.insert(boxes.end(), found->second.begin(), found->second.end());
        };
        if (const auto names = namesOf_.find(id); names != namesOf_.end())
            for (const std::string& name : names->second)
                addNamed(name);
        if (id >= kFirstGameOwn && id <= kLastGameOwn) {
            boxes.push_back(gameOwnModelBoxes()[static_cast<std::size_t>(id - kFirstGameOwn)]);
            // The entry with the empty name goes to 190, but it is counted for all eight ids,
            // which only makes the check stricter for the others.
            addNamed("");
        }
        if (id == kLowPolyGuy) {
            boxes.push_back(pedModelBox());
            for (const std::string& name : pedNames_)
                addNamed(name);
        }
        return boxes;
    }

    // ---- collision files ------------------------------------------------------------------------

    GameBox randomBox() {
        GameBox box{};
        // Mostly the size of a prop or a house, now and then a block, rarely hundreds of metres.
        const int size = random_.below(100);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // One draw of `size` serves all three axes, so a box is large or small as a whole. One
            // percent have a half width of 60 to 150, the next 14 percent 15 to 60, and the others
            // up to 12.
            const double half = size < 1    ? random_.real(60, 150)
                                : size < 15 ? random_.real(15, 60)
                                            : random_.real(0.3, 12);
            // The centre lies off the origin by up to a quarter of the half width: a half width of
            // 10 and a centre of 2 give -8 to 12, so the origin stays inside.
            const double centre = random_.real(-half / 4, half / 4);
            box.min[axis] = static_cast<float>(std::round((centre - half) * 100) / 100);
            box.max[axis] = static_cast<float>(std::round((centre + half) * 100) / 100);
        }
        // This band lies within the small sizes, so a reversed box is at most 24 wide.
        // clearOfSectorEdges takes the least and greatest of the corners and so does not mind the
        // order.
        if (size >= 15 && size < 18) {
            log_.note("a box whose min lies above its max");
            std::swap(box.min[0], box.max[0]);
        }
        if (size < 1) log_.note("a box hundreds of metres wide");
        return box;
    }

    // An entry is a four-byte tag, the length of the body and the body: 24 bytes of name, 16 of
    // sphere, 24 of box, a count with 20 bytes for each sphere, and four counts of 0. Without
    // spheres and extra bytes the body has 84 bytes. The length is taken after the extra bytes are
    // added, so a reader that steps by it lands on the next entry.
    std::string collisionEntry(const CollisionEntry& entry) {
        std::string body = entry.name;
        body.resize(24, '\0');
        // The zero after the name has to stay, and three bytes have to fit behind it: for a name
        // of 19 characters the zero is at 19 and the letters at 20 to 22 of the 24.
        if (entry.name.size() < 20 && random_.percent(10)) {
            log_.note("a collision name with bytes after its zero");
            body.replace(entry.name.size() + 1, 3, "xyz");
        }
        appendFloat(body, 10.0f); // bounding sphere
        for (int i = 0; i < 3; ++i)
            appendFloat(body, 0.0f);
        for (const float value : entry.box.min)
            appendFloat(body, value);
        for (const float value : entry.box.max)
            appendFloat(body, value);
        const int spheres = random_.percent(20) ? random_.between(1, 3) : 0;
        appendLittleEndian32(body, static_cast<std::uint32_t>(spheres));
        for (int i = 0; i < spheres; ++i) {
            appendFloat(body, 1.5f);
            for (int j = 0; j < 3; ++j)
                appendFloat(body, 0.5f);
            appendLittleEndian32(body, 0);
        }
        for (int part = 0; part < 4; ++part)
            appendLittleEndian32(body, 0); // lines, boxes, vertices, triangles
        if (random_.percent(10)) {
            log_.note("collision entries with bytes past their parts");
            body.append(static_cast<std::size_t>(random_.between(1, 40)), '\x55');
        }
        std::string bytes = "COLL";
        if (random_.percent(5)) {
            log_.note("a collision entry whose four-letter tag is not COLL");
            bytes = random_.pick({std::string("COL2"), std::string("LLOC"), std::string("xxxx")});
        }
        appendLittleEndian32(bytes, static_cast<std::uint32_t>(body.size()));
        return bytes + body;
    }

    // `ownIds` says which models get entries and `names` what each is called. An id without a name
    // is skipped, and one listed twice gets two entries.
    void writeCollisionFile(const std::string& path, const std::map<int, std::string>& names, bool areaFile,
                            const std::vector<int>& ownIds) {
        std::vector<CollisionEntry> entries;
        for (const int id : ownIds) {
            const auto name = names.find(id);
            if (name == names.end()) continue;
            if (shape_.damaged && random_.percent(8)) {
                log_.note("a model without collision");
                continue;
            }
            entries.push_back({nameAgain(name->second), randomBox()});
            if (random_.percent(5)) {
                log_.note("a collision entry replaced by a later one");
                entries.push_back({nameAgain(name->second), randomBox()});
            }
        }
        if (random_.percent(30)) {
            log_.note("a collision entry for no model");
            entries.push_back({uniqueName(), randomBox()});
        }
        if (random_.percent(areaFile ? 5 : 15)) {
            log_.note("a collision entry named \"\", which model 190 takes");
            entries.push_back({"", randomBox()});
        }
        if (!pedNames_.empty() && random_.percent(10)) {
            log_.note("a collision entry for a peds model, written into the box all peds share");
            entries.push_back({randomCase(random_, *pedNames_.begin()), randomBox()});
        }
        // Mixes the entries, so of two for the same name either may come last and hold.
        random_.shuffle(entries);
        std::string bytes;
        for (const CollisionEntry& entry : entries) {
            bytes += collisionEntry(entry);
            // Each box written under a name is kept, from all files, because the order of reading
            // decides which one holds. The scenes are checked against them all.
            boxesByName_[lower(entry.name)].push_back(entry.box);
        }
        addFile(path, bytes);
    }

    void writeCollisionFiles() {
        if (!shape_.collisions) return;
        // Taken from the planned definitions, so ids whose line gave nothing are here too. For an
        // undamaged folder they have no name in the map unless another line defined them, and are
        // then skipped.
        std::vector<int> defaultIds;
        for (const Definition& model : ideFiles_[0].definitions)
            defaultIds.push_back(model.id);
        std::map<int, std::string> defaultNames = defaultNames_;
        if (shape_.damaged)
            for (const Definition& model : ideFiles_[0].definitions)
                defaultNames[model.id] = model.name;
        writeCollisionFile(genericCol_, defaultNames, false, defaultIds);
        for (std::size_t area = 0; area < colPaths_.size(); ++area) {
            std::vector<int> ids;
            // A new copy for each area, so that an old name put in below does not carry over into
            // the next area's file.
            std::map<int, std::string> names = finalNames_;
            for (const Definition& model : ideFiles_[area + 1].definitions) {
                ids.push_back(model.id);
                // Entries under names the id had before, or has only in a later file.
                if ((shape_.damaged && random_.percent(20)) || !names.count(model.id)) names[model.id] = model.name;
            }
            writeCollisionFile(colPaths_[area], names, true, ids);
        }
    }

    // ---- object.dat -----------------------------------------------------------------------------

    void writeObjectData() {
        DataText text(random_, FileMode::Text, log_);
        text.line("; object data: name, mass, turn mass, air resistance, elasticity, ...");
        std::vector<int> ids = placeable_;
        random_.shuffle(ids);
        // At most 2 + 250 / 4 = 64 names for 250 models per area, far from the 168 lines of the
        // game's table. Running past it is left to the separate block below.
        ids.resize(std::min<std::size_t>(ids.size(), static_cast<std::size_t>(2 + shape_.modelsPerArea / 4)));
        const auto nameOf = [&](int id) -> std::string {
            const auto found = finalNames_.find(id);
            if (found != finalNames_.end()) return found->second;
            const auto names = namesOf_.find(id);
            return names != namesOf_.end() ? *names->second.begin() : std::string("nosuch");
        };
        // Blanks as sscanf sees them: no control byte or byte 0x80-0xFF, which would join the name.
        const auto values = [&] {
            return random_.pick({std::string(" "), std::string(", "), std::string("\t"), std::string(",")}) +
                   "200.0, 1000.0, 0.99, 0.1, 50.0, 5000.0, 10.0, 0, 0, 1";
        };
        bool first = true;
        for (const int id : ids) {
            if (sureBig_.count(id) && !shape_.collisions) continue; // a dummy needs a box even when big
            if (id >= kFirstGameOwn && id <= kLastGameOwn) continue;
            // planTreadables promises that its ids are not named in this file, and this line keeps
            // that promise.
            if (std::count(treadableIds_.begin(), treadableIds_.end(), id)) continue;
            const std::string name = nameAgain(nameOf(id));
            const int form = random_.below(100);
            if (form < 8) {
                log_.note("object.dat: a line that starts with a tab");
                text.line("\t" + name + values());
            } else if (form < 14) {
                log_.note("object.dat: a ; after the name is part of the line");
                text.line(name + " ;" + values());
            } else if (form < 18) {
                log_.note("object.dat: a ; glued to a name makes another name");
                text.line(name + ";x" + values());
            } else {
                text.line(name + values());
            }
            // Not after the first name, whose line may still be the only one in the table.
            if (!first && random_.percent(10)) {
                log_.note("object.dat: a line with no word takes the previous line's");
                text.line(random_.pick({std::string(",,,"), std::string("\t"), std::string(", ,")}));
            }
            if (random_.percent(8)) {
                log_.note("object.dat: a comment");
                text.line("; " + std::string(random_.pick(kNameParts)));
            }
            if (random_.percent(4)) {
                log_.note("object.dat: a name no model has");
                text.line(uniqueName() + values());
            }
            first = false;
        }
        if (!defaultNames_.empty() && (shape_.overflowStores || random_.percent(12))) {
            log_.note("object.dat: more lines than its table of 168");
            // The first default model, defined at every read: each line with no word names it again.
            const std::string name = defaultNames_.begin()->second;
            if (!sureBig_.count(defaultNames_.begin()->first) || shape_.collisions) {
                text.line(name + values());
                // The named line and 168 to 175 lines without a word make 169 to 176, so the table
                // of 168 runs over whatever came before.
                for (int i = random_.between(168, 175); i > 0; --i)
                    text.line(",,,");
            }
        }
        // In the first two cases the * is hidden in a comment or behind values. What follows it
        // names models that do not exist, and no name from uniqueName can match them, since its
        // words cannot spell them.
        const int end = random_.below(100);
        if (end < 20) {
            log_.note("object.dat: a * inside a comment ends it");
            text.line("; the end * here");
            text.line("nomodel1 1 1 1");
        } else if (end < 40) {
            log_.note("object.dat: a * after a line's values ends it");
            text.line("nomodel2 1 1 * nomodel3");
        } else {
            text.line("*");
        }
        if (random_.percent(30)) text.line("after the end: not read");
        const bool missing = shape_.damaged && random_.percent(8);
        if (missing)
            log_.note("no object.dat");
        else
            addFile(data_ + "/" + randomCase(random_, "object.dat"), text.bytes());
    }

    // ---- IPL files ------------------------------------------------------------------------------

    void rotationTokens(std::vector<std::string>& tokens) {
        const int kind = random_.below(100);
        // In the order x, y, z, w, as the line has them; these values mean no turn.
        double q[4] = {0, 0, 0, 1};
        int decimals = 6;
        if (kind < 30) {
            log_.note("rotation: none");
            decimals = random_.below(2);
        } else if (kind < 55) {
            log_.note("rotation: about z");
            // w is rounded to the six decimals that get written before z is worked out from it, so
            // the two stay a unit pair: 0.6 goes with 0.8 or -0.8.
            q[3] = std::round(random_.real(-1, 1) * 1e6) / 1e6;
            q[2] = (random_.percent(50) ? 1 : -1) * std::sqrt(1 - q[3] * q[3]);
        } else if (kind < 65) {
            log_.note("rotation: about x, which can shrink the rectangle");
            q[3] = std::round(random_.real(-1, 1) * 1e6) / 1e6;
            q[0] = (random_.percent(50) ? 1 : -1) * std::sqrt(1 - q[3] * q[3]);
        } else if (kind < 85) {
            log_.note("rotation: any");
            double length = 0;
            for (double& value : q) {
                value = random_.real(-1, 1);
                length += value * value;
            }
            for (double& value : q)
                value /= std::sqrt(length);
        } else {
            log_.note("rotation: an axis of any length");
            // Only the direction of the axis matters, since it is divided by its length, and the
            // angle comes from w: an axis 5 long with w = 0 is a half turn about z, the same as
            // one of length 1.
            q[2] = random_.pick({2.0, 5.0, -3.0, 1.0});
            q[3] = random_.percent(30) ? 0.0 : random_.real(-1, 1);
        }
        for (const double value : q)
            tokens.push_back(floatText(random_, value, decimals, log_));
    }

    // The position, by where in the world it lies.
    std::array<double, 3> randomPosition() {
        // The world reaches from -2000 to 2000, which is 100 sectors of 40. Most positions keep 50
        // units away from its border; the three bands below, 13 percent in all, go to the border
        // or past it on purpose.
        const int where = random_.below(100);
        double x = random_.real(-1950, 1950), y = random_.real(-1950, 1950);
        if (where < 5) {
            log_.note("an instance past the world's edge");
            (random_.percent(50) ? x : y) = random_.percent(50) ? random_.real(2000, 2300) : random_.real(-2300, -2040);
        } else if (where < 9) {
            // (-2020 + 2000) / 40 is -0.5, and cut toward zero that is sector 0, so such an
            // instance still counts as inside. At -2050 the result is -1.25, which is outside.
            log_.note("an instance between -2,040 and -2,000, in sector 0");
            (random_.percent(50) ? x : y) = random_.real(-2039, -2001);
        } else if (where < 13) {
            log_.note("an instance near the top row");
            y = random_.real(1940, 1999);
        }
        return {x, y, random_.real(-10, 150)};
    }

    // The inst line for `id`, or none when no position clear of the sectors'
    // edges turns up. `values` gets what the line gives the game.
    std::optional<std::vector<std::string>> instanceTokens(int id, const std::vector<GameBox>& boxes, bool& split) {
        // Draws whole lines until one keeps clear of the sector edges, and gives up after 40. The
        // tokens are id, name, position at 2 to 4, scale at 5 to 7 and rotation at 8 to 11.
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::vector<std::string> tokens;
            tokens.push_back(std::to_string(id));
            tokens.push_back(randomCase(random_, random_.pick(kNameParts)));
            const std::array<double, 3> position = randomPosition();
            for (const double value : position)
                tokens.push_back(floatText(random_, value, 3, log_));
            for (int i = 0; i < 3; ++i)
                tokens.push_back(random_.percent(90) ? "1" : floatText(random_, random_.real(0.5, 2), 2, log_));
            rotationTokens(tokens);
            split = random_.percent(3);
            if (split) {
                // A byte 0x80-0xFF splits the name: its number becomes x, and every value moves one place on.
                tokens.insert(tokens.begin() + 2, std::to_string(random_.between(1, 1900)));
            }
            // The check reads the finished text back, so rounding and spelling are part of it. In
            // a split line tokens 8 to 11 are the old z scale and the old x, y and z of the
            // rotation: a line without a turn then reads as 1, 0, 0 and w = 0, a half turn about
            // x, and it is this turn that gets checked.
            InstanceValues values{};
            for (int i = 0; i < 3; ++i)
                values.position[i] = gameFloat(tokens[static_cast<std::size_t>(2 + i)]);
            for (int i = 0; i < 4; ++i)
                values.rotation[i] = gameFloat(tokens[static_cast<std::size_t>(8 + i)]);
            if (clearOfSectorEdges(boxes, values)) return tokens;
        }
        return std::nullopt;
    }

    // An inst line placing `id`, in one of the game's odd spellings.
    void writeInstance(DataText& text, int id) {
        bool split = false;
        const std::optional<std::vector<std::string>> found = instanceTokens(id, boxesOf(id), split);
        // A model with a wide box may find no place in 40 tries. The line is then left out, so a
        // scene can hold fewer instances than asked for.
        if (!found) return;
        std::vector<std::string> tokens = *found;
        if (split) {
            log_.note("a byte 0x80-0xFF inside an instance's name shifts its values");
            // The number that instanceTokens put in as x goes back behind the name, after the high
            // byte. Split at that byte, the line gives again the thirteen tokens that were
            // checked, so the text must be joined in just this way.
            tokens[1] += "\xE9" + tokens[2];
            tokens.erase(tokens.begin() + 2);
            text.line(render(tokens, FileMode::Binary).data);
            return;
        }
        bool glued = false;
        const int idForm = random_.below(100);
        if (idForm < 5) {
            log_.note("an id glued to the name");
            glued = true;
        } else if (idForm < 8) {
            log_.note("ids with a plus sign or leading zeros");
            tokens[0] = (random_.percent(50) ? "+" : "0") + tokens[0];
        } else if (idForm < 10) {
            log_.note("an id past 32 bits that wraps to a model's id");
            // 4294967296 is 2 to the power 32, so the low 32 bits of the sum are the id itself.
            // The sum is done in 64 bits.
            tokens[0] = std::to_string(4294967296LL + id);
        }
        Rendered line = render(tokens, FileMode::Binary, glued);
        std::vector<std::size_t> cuts;
        cutsInsideWord(tokens[1], line.starts[1], cuts);
        const bool cutInValues = random_.percent(50);
        if (cutInValues) {
            // Before a value from the third on, or at the point of one of them: both parts read fewer than 12 values.
            const std::size_t token = static_cast<std::size_t>(random_.between(2, 10));
            // Neither part may reach twelve values. A cut before token 2 leaves 2 and 10; one at
            // the point of token 10 leaves 11 and 2, because "0.5" then counts on both sides, as
            // "0" and ".5".
            const std::size_t point = tokens[token].find('.');
            cuts = {point == std::string::npos ? line.starts[token] : line.starts[token] + point};
        }
        if (random_.percent(3)) {
            log_.note("a lone CR joins two lines");
            line.data += "\r" + line.data; // the second is read as values after the twelfth
        } else {
            line.data += trailer(FileMode::Binary);
        }
        // A line joined by a CR is offered no cuts: it holds two whole lines, so the part after a
        // cut could still have twelve values. The result is not needed, since no step keeps count
        // of the instances that take effect.
        writeData(text, line, line.data.find('\r') == std::string::npos ? cuts : std::vector<std::size_t>(),
                  std::nullopt, cutInValues ? "an inst line cut inside its values" : nullptr);
    }

    // Sections other than inst, which place nothing. Some of their lines carry ids that could be
    // placed, so a loader that took them for instances would give a different result. `zones` is
    // set for the first area's scene alone.
    void writeOtherSections(DataText& text, bool zones) {
        const std::vector<int> ids(placeable_.begin(), placeable_.end());
        if (zones && random_.percent(60)) {
            text.line("zone");
            text.line(randomCase(random_, areaNames_[0]) + ", 0, -400, -400, -10, 400, 400, 100, 1");
            if (!ids.empty()) {
                log_.note("an instance line in a section that places nothing");
                text.line(std::to_string(random_.pick(ids)) + " zoned 10 10 10 1 1 1 0 0 0 1");
            }
            text.line("end");
        }
        if (random_.percent(40)) {
            text.line(sectionWord("cull"));
            text.line("100.0, 200.0, 10.0, 90.0, 190.0, 0.0, 110.0, 210.0, 30.0, 0, 0");
            text.line("end");
        }
        if (random_.percent(30)) {
            text.line("pick");
            text.line("1, 10.0, 10.0, 10.0");
            text.line("end");
        }
        if (random_.percent(30) && !ids.empty()) {
            log_.note("an IPL path section, which places nothing");
            text.line("path");
            text.line(std::to_string(random_.pick(ids)) + " 1 -1 0 10 10 10 1");
            text.line("end");
        }
    }

    void writeScene(const std::string& path, const std::vector<int>& ids, int instances, bool zones) {
        DataText text(random_, FileMode::Binary, log_);
        if (random_.percent(20)) decoy(text, true);
        writeOtherSections(text, zones);
        const bool twoSections = random_.percent(20);
        const auto open = [&] {
            if (random_.percent(10)) {
                log_.note("instances opens inst");
                text.line("instances");
            } else {
                text.line(sectionWord("inst"));
            }
        };
        open();
        // `instances` counts turns of the loop and not placements: five percent write something
        // else, and writeInstance may skip or cut a line. With no ids the section stays empty.
        for (int i = 0; i < instances && !ids.empty(); ++i) {
            chatter(text);
            // The section is closed halfway and opened again after others have come between. For a
            // single instance half is 0, so the first section ends up without an instance.
            if (twoSections && i == instances / 2) {
                endSection(text);
                writeOtherSections(text, false);
                open();
            }
            const int kind = random_.below(100);
            if (kind < 3) {
                log_.note("an instance with an id past the table");
                text.line(std::to_string(random_.pick(kIdsPastTable)) + " far 10 10 10 1 1 1 0 0 0 1");
            } else if (kind < 5) {
                log_.note("END inside a section, read as one of its lines");
                text.line("END");
            } else {
                writeInstance(text, random_.pick(ids));
            }
        }
        if (random_.percent(80))
            endSection(text);
        else
            log_.note("a section left open at the end of the file");
        addFile(path, text.bytes());
    }

    void writeSceneFiles() {
        // Uses the models known at that point: the default level file is done before the area
        // files define theirs, so an undamaged default scene must not name those.
        if (!defaultIpl_.empty()) writeScene(defaultIpl_, defaultPlaceable_, shape_.instancesPerArea / 3, false);
        const std::vector<int>& treadables = treadableIds_;
        for (std::size_t area = 0; area < iplPaths_.size(); ++area) {
            int instances = std::max(1, shape_.instancesPerArea +
                                            random_.between(-shape_.instancesPerArea / 3, shape_.instancesPerArea / 3));
            std::vector<int> ids = placeable_;
            if (!treadables.empty()) {
                log_.note("more than 1,250 treadables");
                ids = treadables;
                // Thirteen areas get 1500 / 13 + 5 = 120 lines each, 1,560 in all. Five more per
                // area make up for what the division drops, so the total stays above 1,500, with
                // room for lines that place nothing before it falls to 1,250.
                instances = 1500 / static_cast<int>(iplPaths_.size()) + 5;
            }
            writeScene(iplPaths_[area], ids, instances, area == 0);
        }
    }

    // Models that are path objects for certain: a clean group with a node 0
    // of type 1, in an IDE file read after every other (a later group would
    // overwrite it), and never named in object.dat.
    void planTreadables() {
        // Takes the first three ids that fit. They must lie below 4500 to have a path group, and
        // need a name, which the game's own models lack unless redefined.
        for (const int id : placeable_)
            if (id >= kFirstMapId && id < kPathGroups && finalNames_.count(id) && treadableIds_.size() < 3)
                treadableIds_.push_back(id);
        if (treadableIds_.empty()) return;
        DataText text(random_, FileMode::Binary, log_);
        text.line("path");
        for (const int id : treadableIds_) {
            text.line("ped " + std::to_string(id) + " treadable");
            for (int node = 0; node < 12; ++node)
                text.line("1 -1 0 0 0 0 1");
        }
        text.line("end");
        const std::string path = maps_ + "/" + randomCase(random_, "paths.ide");
        addFile(path, text.bytes());
        // Before the first scene, and so after the IDE files of an undamaged folder. Without an
        // IPL line it goes to the end. The reordering for damaged folders has already happened, so
        // this line keeps its place.
        const auto firstScene = std::find_if(gta3Level_.begin(), gta3Level_.end(),
                                             [](const LevelLine& line) { return line.what == LevelLine::What::Ipl; });
        gta3Level_.insert(firstScene, {LevelLine::What::Ide, path});
    }

    // ---- level files, written ---------------------------------------------------------------------

    // A way to write `path` that Windows opens as it.
    std::string spelling(const std::string& path, bool inDataLine) {
        std::vector<std::string> names;
        // Splits at "/" and keeps the last name, which has no separator behind it: there `find`
        // gives npos, which is cut down to the length, and the next start lies past the end and
        // stops the loop.
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            names.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        std::string out;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) {
                const int kind = random_.below(100);
                if (kind < 15) log_.note("paths with / between names");
                if (kind < 5) log_.note("paths with runs of separators");
                out += kind < 5 ? "\\\\" : kind < 15 ? "/" : "\\";
            }
            // Both forms lead back to the same folder. "old" does not have to exist, because
            // Windows resolves ".." in the text of a path before opening it. The last name is left
            // out, as it is the file.
            if (i + 1 < names.size() && random_.percent(4)) {
                log_.note("paths with . and .. in them");
                out += random_.percent(50) ? ".\\" : "old\\..\\";
            }
            const std::string name = random_.percent(30) ? randomCase(random_, names[i]) : names[i];
            if (name != names[i]) log_.note("paths in another letter case");
            out += name;
        }
        // Windows drops blanks and dots at the end of a path, so the first group still opens the
        // file. The second group needs the line reader to turn the byte into a blank first, so it
        // is kept from the two level file names, which go through no reader.
        const int end = random_.below(100);
        if (end < 6) {
            log_.note("paths with trailing blanks and dots");
            out += random_.pick({std::string("."), std::string(" . "), std::string("  "), std::string("..")});
        } else if (end < 9 && inDataLine) {
            log_.note("a path ending in a byte the line reader turns into a blank");
            out += random_.pick({std::string("\xA0"), std::string("\x01"), std::string("\t")});
        }
        return out;
    }

    // A spelling of `path` that Windows does not find.
    std::string brokenSpelling(const std::string& path) {
        std::string out = spelling(path, true);
        switch (random_.below(4)) {
        case 0: log_.note("a path that starts with a blank"); return " " + out;
        case 1: log_.note("a # after a path is part of it"); return out + "  # note";
        case 2: log_.note("a path ending in a separator"); return out + "\\";
        default: log_.note("a byte 0x80-0xFF inside a path"); return out.insert(out.size() / 2, "\xE9");
        }
    }

    std::string directive(const LevelLine& line) {
        using What = LevelLine::What;
        // Broken spellings go only to lines whose file is absent anyway, so a file that other
        // steps count on stays within reach.
        const std::string path =
            !line.exists && random_.percent(40) ? brokenSpelling(line.path) : spelling(line.path, true);
        switch (line.what) {
        case What::Ide:
        case What::Ipl: {
            std::string word = line.what == What::Ide ? "IDE" : "IPL";
            if (random_.percent(8)) {
                log_.note("a directive with more letters after it");
                // The extra character takes the place of the blank, so the path still begins at
                // the fifth character, as in the plain form.
                return word + random_.pick({std::string("X"), std::string(":"), std::string("\t")}) + path;
            }
            return word + " " + path;
        }
        case What::Col:
            // The three middles are all three characters long, so the path begins at the eleventh
            // character in each.
            return std::string("COLFILE") +
                   random_.pick({std::string(" 0 "), std::string(" 1 "), std::string("\t2\t")}) + path;
        case What::MapZone: return "MAPZONE " + path;
        case What::ModelFile: return "MODELFILE " + path;
        case What::HierFile: return "HIERFILE " + path;
        case What::TexDiction: return "TEXDICTION " + path;
        case What::ImagePath: return "IMAGEPATH " + path;
        case What::Splash: return "SPLASH loadsc" + std::to_string(random_.below(10));
        case What::CdImage: return "CDIMAGE " + path;
        }
        return "";
    }

    std::string writeLevelFile(const std::vector<LevelLine>& lines) {
        DataText text(random_, FileMode::Text, log_);
        text.line("#");
        text.line("# Object types, scenes and collision: the map's files");
        for (const LevelLine& line : lines) {
            // These lines name files that are not there, so a loader that followed one of them
            // would run into a missing file. They come in addition to the real directive of this
            // round.
            const int kind = random_.below(100);
            if (kind < 4) {
                log_.note("a directive in small letters, which the game ignores");
                text.line(random_.pick({std::string("ide "), std::string("Ipl "), std::string("colfile 0 ")}) + maps_ +
                          "\\NOSUCH.DAT");
            } else if (kind < 6) {
                log_.note("an EXIT line that does not end the file");
                text.line("EXIT");
            } else if (kind < 8) {
                text.line("#IDE " + maps_ + "\\NOSUCH.IDE");
            }
            chatter(text);
            const std::string data = directive(line);
            const int form = random_.below(100);
            if (form < 3)
                text.afterPadding(data);
            else if (form < 6)
                text.afterLongComment(data);
            else
                text.line(data);
        }
        // The end: a line that is EXIT and nothing more ends the file, so what follows is never read.
        const int end = random_.below(100);
        if (end < 25) {
            const std::string junk = "IDE " + maps_ + "\\NOSUCH.IDE";
            log_.note("an EXIT that ends the file");
            if (end < 8) {
                // 251 blanks and the four letters make 255 bytes, so the line reader's limit cuts
                // the line right after EXIT, and nothing of the line end is left in it.
                text.bytes() += std::string(251, ' ') + "EXIT";
                text.line("");
            } else if (end < 16) {
                // The zero byte ends the line right after EXIT, so the words behind it do not
                // count. It is added as a single character to make sure that it gets into the
                // text.
                text.bytes() += "EXIT";
                text.bytes() += '\0';
                text.line(" and more");
            } else {
                text.lastLine("EXIT");
                return text.bytes();
            }
            text.line(junk);
        }
        return text.bytes();
    }

    void writeLevelFiles() {
        // Both texts are made even if one will not be stored, so a missing level file does not
        // change the random numbers used after it.
        const std::string defaultText = writeLevelFile(defaultLevel_), gta3Text = writeLevelFile(gta3Level_);
        // A slot whose level file is missing names a file that is not there.
        if (missingSlot_ != 24 && missingSlot_ != 2425) addFile(defaultDat_, defaultText);
        if (missingSlot_ != 25 && missingSlot_ != 2425) addFile(gta3Dat_, gta3Text);
        folder_.defaultDat = spelling(defaultDat_, false);
        folder_.gta3Dat = spelling(gta3Dat_, false);
    }

    void writeOtherFiles() {
        for (const auto* level : {&defaultLevel_, &gta3Level_})
            for (const LevelLine& line : *level) {
                // Covers the files behind the remaining kinds of line. The IDE, IPL and collision
                // files were added by their own writers.
                if (!line.exists) continue;
                if (line.what == LevelLine::What::MapZone)
                    addFile(line.path, "zone\r\n" + randomCase(random_, areaNames_[0]) +
                                           ", 0, -400, -400, -10, 400, 400, 100, 1\r\nend\r\n");
                else if (line.what == LevelLine::What::ModelFile || line.what == LevelLine::What::HierFile ||
                         (line.what == LevelLine::What::TexDiction && random_.percent(50)))
                    addFile(line.path, std::string("\x10\0\0\0\x40\0\0\0\xff\xff\x03\x18", 12));
            }
    }

    // Each file once: a second line naming it reads the same bytes.
    void addFile(const std::string& path, const std::string& bytes) {
        // Files are stored under a UTF-8 key, but compared in folded Windows-1251. The first bytes
        // for a path stay and later ones are dropped without a word, so a repeated level line does
        // no harm here.
        const std::string key = windows1251ToUtf8(path);
        if (folder_.files.count(key)) return;
        // Windows would see one file where a disk that tells letter case apart has two, and the
        // folder would load differently on each. Such a pair means a mistake in the planning,
        // hence the throw.
        if (!foldedPaths_.insert(foldedPath(path)).second)
            throw std::logic_error("two files whose names differ only in letter case: " + key);
        // Checks each folder on the way: for "DATA/Maps/x.ide" first "DATA" and then "DATA/Maps".
        // The first spelling seen is kept, and any later file has to use the same one.
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            const std::string folder = path.substr(0, slash);
            const auto [known, added] = folders_.emplace(foldedPath(folder), folder);
            if (!added && known->second != folder)
                throw std::logic_error("one folder spelled two ways: " + windows1251ToUtf8(folder));
        }
        folder_.files[key] = bytes;
    }

    // The one source of random numbers for planning and writing alike, also handed to the text
    // helpers, so the order of calls is part of what a seed means.
    Random random_;
    RandomFolderShape shape_;
    QuirkLog log_;
    GameFolder folder_;
    // Paths of the files added so far, folded; folder_.files has the same paths as they are
    // spelled.
    std::set<std::string> foldedPaths_;
    std::map<std::string, std::string> folders_; // by folded path: as on disk

    std::string data_, maps_, models_, coll_;
    std::string defaultDat_, gta3Dat_, defaultIpl_, genericCol_;
    std::vector<std::string> areaNames_, colPaths_, iplPaths_;
    int missingSlot_ = 0; // 24, 25, or 2425 for both

    std::vector<IdeFile> ideFiles_; // [0] the default one
    // Index in ideFiles_, or 0 when the shape asks for no overflow.
    std::size_t overflowIde_ = 0;
    bool plainLines_ = false; // the overflow's definitions must all define
    int overflowEffects_ = 0;
    std::vector<LevelLine> defaultLevel_, gta3Level_;

    std::set<std::string> names_; // every model name, small letters
    // Holds only ids from uniqueMapId; the other kinds draw from ranges that it never touches.
    std::set<int> usedIds_;
    std::set<int> mapIds_;                         // simple and time ids of the map
    std::map<int, std::set<std::string>> namesOf_; // every name each simple or time id is given
    std::set<std::string> pedNames_;
    // Grows file by file while the IDE files are written, and serves the 2dfx lines that need an
    // undefined model.
    std::set<int> definedSoFar_;
    // Name by id after all IDE lines, and after the default IDE file alone. Both are empty until
    // findPlaceable has run.
    std::map<int, std::string> finalNames_, defaultNames_;
    std::vector<int> placeable_, defaultPlaceable_;
    // Empty unless planTreadables found ids. When filled, the area scenes place these ids only,
    // and object.dat leaves them out.
    std::vector<int> treadableIds_;
    // Filled only for undamaged folders, so in a damaged one no model is passed over in object.dat
    // for its size.
    std::set<int> sureBig_;
    std::map<std::string, std::vector<GameBox>> boxesByName_; // by name in small letters
};

} // namespace

// The texts that a folder's log can hold, in alphabetical order without regard to letter case.
// They must match the noted texts letter for letter, so a new or reworded note needs the same
// change here. Some, such as "CR LF line ends", are not noted by FolderWriter itself but belong to
// the text helpers it hands its log to.
const std::vector<std::string>& randomFolderQuirks() {
    static const std::vector<std::string> kQuirks = {
        "a # after a path is part of it",
        "a # after blanks",
        "a # after the values",
        "a 2dfx line for a model not defined by then",
        "a 2dfx line with an id past the table",
        "a box hundreds of metres wide",
        "a box whose min lies above its max",
        "a byte 0x80-0xFF inside a name",
        "a byte 0x80-0xFF inside a path",
        "a byte 0x80-0xFF inside an instance's name shifts its values",
        "a byte-order mark",
        "a car part of the game redefined",
        "a collision entry for a peds model, written into the box all peds share",
        "a collision entry for no model",
        "a collision entry named \"\", which model 190 takes",
        "a collision entry replaced by a later one",
        "a collision entry whose four-letter tag is not COLL",
        "a collision file missing",
        "a collision file named twice",
        "a collision file read before the models it names",
        "a collision name with bytes after its zero",
        "a comment of 255 bytes swallowing the start of data",
        "a definition with an id past the table",
        "a directive in small letters, which the game ignores",
        "a directive with more letters after it",
        "a draw distance cut at its point by the 255-byte rule",
        "a HIERFILE file missing",
        "a level file missing",
        "a line cut by the 255-byte rule",
        "a line of blanks and control bytes",
        "a line past 255 bytes: a comment, then data",
        "a line past 255 bytes: blanks, then data",
        "a lone CR inside a line",
        "a lone CR joins two lines",
        "a map zone file missing",
        "a model defined again",
        "a model without collision",
        "a MODELFILE file missing",
        "a node type that a signed byte wraps",
        "a path ending in a byte the line reader turns into a blank",
        "a path ending in a separator",
        "a path group id past 4,499",
        "a path group id that wraps at 16 bits",
        "a path group split by end",
        "a path group whose type word is neither ped nor car",
        "a path that starts with a blank",
        "a section left open at the end of the file",
        "a section word in capitals",
        "a section word with more letters after it",
        "a zero byte ends the line",
        "an end outside a section",
        "an end with more letters after it",
        "an EXIT line that does not end the file",
        "an EXIT that ends the file",
        "an id glued to the name",
        "an id past 32 bits that wraps to a model's id",
        "an IDE file missing",
        "an IDE file named twice",
        "an inst line cut inside its values",
        "an instance between -2,040 and -2,000, in sector 0",
        "an instance line in a section that places nothing",
        "an instance near the top row",
        "an instance past the world's edge",
        "an instance with an id past the table",
        "an IPL file missing",
        "an IPL file named twice",
        "an IPL line in the first level file: object.dat read twice",
        "an IPL path section, which places nothing",
        "atomics outside 1-3",
        "bytes 0x80-0xFF as blanks",
        "collision entries with bytes past their parts",
        "commas and tabs",
        "control bytes as blanks",
        "CR LF line ends",
        "directives out of order",
        "draw distances at the edge of 300",
        "END inside a section, read as one of its lines",
        "ids with a plus sign or leading zeros",
        "instances opens inst",
        "level files in a folder of Cyrillic letters",
        "model 199 a simple model, given the ped box by every peds line",
        "model names in another letter case",
        "more 2dfx lines than the 2dfx store holds",
        "more cars definitions than the vehicle store holds",
        "more hier definitions than the clump store holds",
        "more objs definitions than the simple store holds",
        "more peds definitions than the ped store holds",
        "more than 1,250 treadables",
        "more tobj definitions than the time store holds",
        "no level file",
        "no object.dat",
        "numbers with a plus sign",
        "numbers with an exponent",
        "numbers without a leading zero",
        "object.dat: a * after a line's values ends it",
        "object.dat: a * inside a comment ends it",
        "object.dat: a ; after the name is part of the line",
        "object.dat: a ; glued to a name makes another name",
        "object.dat: a comment",
        "object.dat: a line that starts with a tab",
        "object.dat: a line with no word takes the previous line's",
        "object.dat: a name no model has",
        "object.dat: more lines than its table of 168",
        "paths in another letter case",
        "paths with . and .. in them",
        "paths with / between names",
        "paths with runs of separators",
        "paths with trailing blanks and dots",
        "rotation: about x, which can shrink the rectangle",
        "rotation: about z",
        "rotation: an axis of any length",
        "rotation: any",
        "rotation: none",
        "two ids of one name",
    };
    return kQuirks;
}

// About 13 * 250 = 3,250 area models and 13 * 1400 = 18,200 lines of instances, each area up to a
// third more or fewer. Fields not set here keep their defaults.
RandomFolderShape vanillaSizedShape() {
    RandomFolderShape shape;
    shape.areas = 13;
    shape.modelsPerArea = 250;
    shape.instancesPerArea = 1400;
    shape.damaged = false;
    return shape;
}

// A new writer for each call, so nothing carries over from one folder to the next.
GameFolder randomGameFolder(std::uint32_t seed, const RandomFolderShape& shape, std::set<std::string>* quirks) {
    return FolderWriter(seed, shape, quirks).write();
}

} // namespace quelltide::testing
