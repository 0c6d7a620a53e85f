// The formats the reader reads besides the lines the game's quirks table
// covers: object.dat's own reading, the collision files' entries, and what
// the reader tells of lines the game ignores or reads otherwise than they look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/map/map_data_reader.h"
#include "tests/support/data_report.h"

namespace quelltide {
namespace {

using testing::collisionEntry;
using testing::GameFolder;
using testing::kDefaultLevelFiles;

// Placed at (0, 0) it lies across the border of sectors 49 and 50 in both x and y, so one instance
// gives 2 x 2 = 4 ptrNodes.
const game::Box kBox{{-1, -1, -1}, {1, 1, 1}};

// A folder whose default.dat reads `ide`, the collisions `col` and object.dat,
// and places one instance of each id of `ids` from its IPL.
GameFolder folder(const std::string& ide, const std::string& objectDat, const std::vector<int>& ids,
                  const std::string& col = {}) {
    std::string ipl = "inst\n";
    for (const int id : ids)
        ipl += std::to_string(id) + ", x, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
    GameFolder data{kDefaultLevelFiles.defaultDat, kDefaultLevelFiles.gta3Dat, testing::kGameOwnFiles};
    data.files["data/default.dat"] = "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL DATA\\A.IPL\n";
    data.files["data/gta3.dat"] = "";
    data.files["data/a.ide"] = ide;
    data.files["data/a.col"] = col;
    data.files["data/object.dat"] = objectDat;
    data.files["data/a.ipl"] = ipl;
    return data;
}

// The problems of the files' formats. The models and dictionaries that no
// image holds (every one, in folders without images) have tests of their own.
std::vector<std::string> problemsOf(const GameFolder& data) {
    std::vector<std::string> problems;
    for (const DataProblem& problem : testing::readInMemory(data).problems)
        if (problem.kind != DataProblemKind::ModelWithoutFile && problem.kind != DataProblemKind::DictionaryWithoutFile)
            problems.push_back(testing::describe(problem, "game/"));
    return problems;
}

TEST(ObjectDat, NamesDynamicObjectsAsTheGameReadsIt) {
    const std::string ide = "objs\n1, crate, t, 1, 50, 0\n2, Barrel, t, 1, 50, 0\n3, cone, t, 1, 50, 0\nend\n";
    const std::string col =
        collisionEntry("crate", kBox) + collisionEntry("barrel", kBox) + collisionEntry("cone", kBox);
    const struct {
        const char* name;
        std::string objectDat;
        std::uint64_t dummys; // of crate, barrel and cone placed once each
    } cases[] = {
        {"first words in any letter case", "; name mass\nCRATE, 10\n  barrel 10\n*\n", 2},
        {"a * inside a comment ends the file", "crate\n; no * here\nbarrel\n*", 1},
        {"a * ends the line it stands in, and the file", "crate 1 2 * barrel\nbarrel\n*", 1},
        {"a ; after a word is part of it", "crate;x\nbarrel\n*", 1},
        {"a tab starts a line, whose word follows it", "\tcrate\n*", 1},
        {"CR LF and a stray CR", "crate\r\nbarrel\rcone\r\n*", 2},
    };
    for (const auto& c : cases) {
        const testing::GameLoad load = testing::loadInMemory(folder(ide, c.objectDat, {1, 2, 3}, col));
        EXPECT_EQ(load.dummys, c.dummys) << c.name;
        // Each of the three instances counts either as a dummy or as a building.
        EXPECT_EQ(load.buildings, 3 - c.dummys) << c.name;
    }
}

TEST(ObjectDat, CountsItsEntriesPastTheGamesTableEachRead) {
    std::string objectDat;
    // Odd i writes crate, so half of the 170 lines name no model; if those took a number too, the
    // count would pass 168 and leave hazards.
    for (int i = 0; i < 170; ++i)
        objectDat += (i % 2 ? "crate\n" : "nothing\n");
    objectDat += "*\n";
    // Names no model has write their entry too, but take no number: 85 lines of
    // crate fill entries 0 to 84, and no line is processed past 168.
    EXPECT_TRUE(testing::loadInMemory(folder("objs\n1, crate, t, 1, 50, 0\nend\n", objectDat, {})).hazards.empty());
    // A line without a word takes the word before it again.
    std::string crates = "crate\n";
    // Starts at 1 because the first line is already there, which makes 170 lines, each entering
    // crate.
    for (int i = 1; i < 170; ++i)
        crates += i % 2 ? ",,,\n" : "\t\n";
    const testing::GameLoad load =
        testing::loadInMemory(folder("objs\n1, crate, t, 1, 50, 0\nend\n", crates + "*", {}));
    EXPECT_EQ(load.hazards, (std::vector<testing::LoadEvent>{{"object-info", "data/object.dat", 169, std::nullopt},
                                                             {"object-info", "data/object.dat", 170, std::nullopt}}));
}

TEST(ObjectDat, SaysWhatTheGameLeavesToItsMemory) {
    const std::string ide = "objs\n1, crate, t, 1, 50, 0\nend\n";
    EXPECT_EQ(problemsOf(folder(ide, "crate\n", {})),
              std::vector<std::string>{"data/object.dat:2 ObjectDatUnended ''"});
    // No word comes before the first line, so there is none to take again, unlike the wordless
    // lines after crate above. The comma shows as a space in the report.
    EXPECT_EQ(problemsOf(folder(ide, "\t,\ncrate\n*", {})),
              std::vector<std::string>{"data/object.dat:1 ObjectDatNoName '\t '"});
    // The line has 6 + 1100 = 1106 characters, of which the report quotes the first 6 + 34 = 40.
    EXPECT_EQ(problemsOf(folder(ide, "crate " + std::string(1100, 'x') + "\n*", {})),
              std::vector<std::string>{"data/object.dat:1 ObjectDatLongLine 'crate " + std::string(34, 'x') + "'"});
}

TEST(CollisionFiles, GiveTheBoxToTheLowestIdOfTheNameDefinedByThen) {
    // The higher id comes first and the names differ in letter case, yet model 4 gets the box:
    // neither file order nor case decides.
    const std::string ide = "objs\n5, crate, t, 1, 50, 0\n4, Crate, t, 1, 50, 0\nend\n";
    const game::Box wide{{-30, -1, -1}, {30, 1, 1}};
    // Two entries of one name: the later replaces the box.
    const testing::GameLoad load =
        testing::loadInMemory(folder(ide, "*", {4, 5}, collisionEntry("CRATE", kBox) + collisionEntry("crate", wide)));
    EXPECT_EQ(load.ptrNodes, 4u) << "model 4 with the wide box at (0, 0): 4 sectors";
    EXPECT_EQ(load.crashes, (std::vector<testing::LoadEvent>{{"no-collision", "data/a.ipl", 3, std::nullopt}}));
}

TEST(CollisionFiles, AreProblemsWhereAnEntryCannotBeRead) {
    const std::string ide = "objs\n1, crate, t, 1, 50, 0\nend\n";
    const std::string entry = collisionEntry("crate", kBox);
    std::string shortEntry = entry.substr(0, 8 + 60);
    shortEntry[4] = 60; // a body of 60 bytes cannot hold the bounds
    std::string longName = entry;
    std::fill(longName.begin() + 8, longName.begin() + 32, 'n');
    std::string partsPastIt = entry;
    partsPastIt[8 + 64] = 3; // three spheres the entry has no room for
    const struct {
        const char* name;
        std::string col;
        std::vector<std::string> problems;
        std::uint64_t ptrNodes;
    } cases[] = {
        {"whole", entry, {}, 4},
        {"a header cut", entry + "COLL", {"data/a.col CollisionHeaderCut '' 92"}, 4},
        {"a body cut", entry + entry.substr(0, 50), {"data/a.col CollisionPastEnd '' 92"}, 4},
        {"an entry cut before its box", entry.substr(0, 40), {"data/a.col CollisionPastEnd ''"}, 0},
        {"bounds past the entry", shortEntry + entry, {"data/a.col CollisionEntryShort ''"}, 4},
        {"bounds past an entry between two whole ones: the one after it still counts",
         collisionEntry("other", kBox) + shortEntry + entry,
         {"data/a.col CollisionEntryShort '' 92"},
         4},
        {"parts past the entry", partsPastIt, {"data/a.col CollisionEntryShort ''"}, 4},
        {"a name without its zero byte", longName, {"data/a.col CollisionNameLong ''"}, 0},
    };
    for (const auto& c : cases) {
        const GameFolder data = folder(ide, "*", {1}, c.col);
        EXPECT_EQ(problemsOf(data), c.problems) << c.name;
        EXPECT_EQ(testing::loadInMemory(data).ptrNodes, c.ptrNodes) << c.name;
    }
}

TEST(CollisionFiles, OfAnySizeNeverHang) {
    std::string huge = collisionEntry("crate", kBox);
    huge[7] = '\x7F'; // a size of about 2 GiB
    // The 5000 bytes fall far short of that size. The single report expected shows that they are
    // not read as further entries.
    const GameFolder data = folder("objs\n1, crate, t, 1, 50, 0\nend\n", "*", {1}, huge + std::string(5000, 'z'));
    EXPECT_EQ(problemsOf(data), std::vector<std::string>{"data/a.col CollisionPastEnd ''"});
}

// The problems of a file's shape a reading finds, the files read whole or a byte at a time.
std::vector<std::string> shapeProblemsOf(const GameFolder& data, bool byteByByte) {
    testing::FakeFileSystem fileSystem;
    if (byteByByte) fileSystem.readSize = [](std::size_t) { return std::size_t{1}; };
    testing::writeTo(data, fileSystem, "game");
    std::vector<std::string> problems;
    for (const DataProblem& problem : readMapData(fileSystem, "game", testing::inputsOf(data)).problems)
        if (problem.kind == DataProblemKind::Utf16Text || problem.kind == DataProblemKind::CarriageReturnsOnly)
            problems.push_back(testing::describe(problem, "game/"));
    return problems;
}

TEST(TextShape, IsOfTheBytesTheGameReadsInWhateverPiecesTheyCome) {
    const struct {
        const char* name;
        std::string file;
        std::string bytes;
        std::vector<std::string> problems;
    } cases[] = {
        {"UTF-16 after the * that ends object.dat", "data/object.dat", std::string("*\0x\0", 4), {}},
        {"UTF-16 object.dat", "data/object.dat", std::string("x\0y\0*", 5), {"data/object.dat Utf16Text ''"}},
        {"a carriage return alone after the * that ends object.dat", "data/object.dat", "box*\r", {}},
        {"object.dat's lines ending in a carriage return alone",
         "data/object.dat",
         "box\r*\r",
         {"data/object.dat CarriageReturnsOnly ''"}},
        {"a carriage return alone after the EXIT that ends a level file",
         "data/gta3.dat",
         std::string("EXIT\0", 5) + std::string(250, 'x') + "\r",
         {}},
    };
    for (const auto& c : cases) {
        GameFolder data = folder("", "*", {});
        data.files[c.file] = c.bytes;
        EXPECT_EQ(shapeProblemsOf(data, false), c.problems) << c.name;
        EXPECT_EQ(shapeProblemsOf(data, true), c.problems) << c.name << ", a byte at a time";
    }
}

TEST(IgnoredLines, AreToldWithWhyTheGameIgnoresThem) {
    GameFolder data{kDefaultLevelFiles.defaultDat, kDefaultLevelFiles.gta3Dat, testing::kGameOwnFiles};
    data.files["data/default.dat"] = "ide DATA\\A.IDE\nIDE DATA\\A.IDE\nEXIT\nIMG X\nIDE";
    data.files["data/gta3.dat"] = "IPL DATA\\A.IPL\n" + std::string(255, '#') + "IPL DATA\\A.IPL\n";
    data.files["data/object.dat"] = "*";
    data.files["data/a.ide"] = "OBJS\n1, a, t, 1, 50, 0\nobjs\n2, b\nEND\n3, c, t, 5, 50, 0\nend\n";
    data.files["data/a.ipl"] = "inst\n3, c, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
    EXPECT_EQ(problemsOf(data), (std::vector<std::string>{
                                    "data/default.dat:1 DirectiveCase 'ide DATA\\A.IDE'",
                                    "data/a.ide:1 SectionWordCase 'OBJS'",
                                    "data/a.ide:2 OutsideSection '1  a  t  1  50  0'",
                                    "data/a.ide:4 TooFewValues '2  b' 4",
                                    "data/a.ide:5 EndNotLowerCase 'END'",
                                    "data/a.ide:6 DrawDistanceUnset '3  c  t  5  50  0'",
                                    "data/default.dat:3 ExitNotAlone 'EXIT'",
                                    "data/default.dat:4 UnknownDirective 'IMG X'",
                                    "data/default.dat:5 DirectiveWithoutPath 'IDE'",
                                    "data/gta3.dat:2 LineSplit 'IPL DATA\\A.IPL'",
                                }));
}

} // namespace
} // namespace quelltide
