// The readers of the map formats on text in memory: which lines define,
// mark and place what, which lines are problems, and the pool each instance
// takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/map/map_formats.h"
#include "tests/support/data_report.h"

namespace quelltide {
namespace {

using testing::describe;
using testing::poolCounts;

struct Loaded {
    PoolCounts placed;
    std::vector<std::string> problems; // as describe() gives them
};

// Reads the IDE text, then object.dat, then the IPL text, as the game reads
// a level file that names them in that order.
Loaded load(std::string_view ide, std::string_view objectDat, std::string_view ipl) {
    MapModels models;
    DataProblems problems;
    Loaded loaded;
    IdeReader ideReader(models, problems, "x.ide");
    readLines(ide, ideReader);
    ObjectDatReader objectDatReader(models, problems, "object.dat");
    readLines(objectDat, objectDatReader);
    IplReader iplReader(models, loaded.placed, problems, "x.ipl");
    readLines(ipl, iplReader);
    for (const DataProblem& problem : problems.kept())
        loaded.problems.push_back(describe(problem));
    return loaded;
}

const std::string kOneModel = "objs\n100, lamp, generic, 1, 50, 0\nend\n";

std::string instance(std::string_view id) {
    return std::string(id) + ", lamp, 1.0, -2.5, 3, 1, 1, 1, 0, 0, 0, 1";
}

// A path group with a comment before each node line, which is no node.
std::string pathGroup(std::string_view id, int nodes) {
    std::string group = "ped, " + std::string(id) + ", name\n";
    for (int i = 0; i < nodes; ++i)
        group += "# node " + std::to_string(i) + "\n2, -1, 0, 0, 0, 0, 160, 1, 1\n";
    return group;
}

TEST(LevelLines, TellWhatEachDirectiveAsks) {
    const struct {
        std::string_view line;
        LevelEntry entry;
        std::string_view path;
    } cases[] = {
        {"", LevelEntry::None, ""},
        {"  \t", LevelEntry::None, ""},
        {"# IDE DATA\\X.IDE", LevelEntry::None, ""},
        {"IDE DATA\\MAPS\\generic.ide", LevelEntry::Ide, "DATA\\MAPS\\generic.ide"},
        {"ide\tdata/maps/x.ide\r", LevelEntry::Ide, "data/maps/x.ide"},
        {"IPL DATA\\MAPS\\my map.ipl  # the docks", LevelEntry::Ipl, "DATA\\MAPS\\my map.ipl"},
        {"  Ipl   a,b.ipl", LevelEntry::Ipl, "a,b.ipl"},
        {"IPL", LevelEntry::Unreadable, ""},
        {"IDE # no path", LevelEntry::Unreadable, ""},
        {"TEXDICTION MODELS\\MISC.TXD", LevelEntry::PlacesNothing, ""},
        {"COLFILE 0 MODELS\\COLL\\GENERIC.COL", LevelEntry::PlacesNothing, ""},
        {"MODELFILE MODELS\\GENERIC\\AIR_VLO.DFF", LevelEntry::PlacesNothing, ""},
        {"HIERFILE X.DFF", LevelEntry::PlacesNothing, ""},
        {"SPLASH loadsc0", LevelEntry::PlacesNothing, ""},
        {"CDIMAGE MODELS\\EXTRA.IMG", LevelEntry::PlacesNothing, ""},
        {"MAPZONE DATA\\MAP.ZON", LevelEntry::PlacesNothing, ""},
        {"IPLX DATA\\A.IPL", LevelEntry::Unreadable, ""},
        {"IMG MODELS\\X.IMG", LevelEntry::Unreadable, ""},
    };
    for (const auto& c : cases) {
        const LevelLine level = readLevelLine(c.line);
        EXPECT_EQ(level.entry, c.entry) << c.line;
        EXPECT_EQ(level.path, c.path) << c.line;
    }
    EXPECT_EQ(readLevelLine("  IPLX DATA\\A.IPL  # x").text, "IPLX DATA\\A.IPL");
}

TEST(MapFormats, EachPlacedInstanceTakesTheSlotOfOnePool) {
    const std::string ide = "objs\n"
                            "1, building, tx, 1, 50, 0\n"
                            "2, crate, tx, 1, 50, 0\n"
                            "3, road, tx, 1, 50, 0\n"
                            "4, barrier, tx, 1, 50, 0\n"
                            "end\n"
                            "path\n" +
                            pathGroup("3", 12) + pathGroup("4", 12) + "end\n";
    std::string ipl = "inst\n";
    for (const char* id : {"1", "2", "3", "3", "4"})
        ipl += instance(id) + "\n";
    // A crate is dynamic; a barrier is dynamic and has path nodes: being dynamic comes first.
    const Loaded loaded = load(ide, "crate 10 50\nBARRIER 10 50\n", ipl);
    EXPECT_EQ(loaded.placed, poolCounts(1, 2, 2));
    EXPECT_EQ(loaded.problems, std::vector<std::string>{});
}

TEST(MapFormats, ReadInstanceLinesOfTwelveValuesSeparatedByBlanksOrCommas) {
    const struct {
        std::string line;
        bool placed;
    } cases[] = {
        {instance("100"), true},
        {"100 lamp 1.0 -2.5 3 1 1 1 0 0 0 1", true},
        {"100,lamp,1.0,-2.5,3,1,1,1,0,0,0,1", true},
        {"\t100,\tlamp ,, 1.0\t-2.5 3 1 1 1 0 0 0 1  ", true},
        {instance("100") + ", 7, extra", true},
        {instance("100") + " # a comment", true},
        {"100, lamp, 1.0, -2.5, 3, 1, 1, 1, 0, 0, 0", false},
        {"100, lamp", false},
        {"100, lamp, 1.0, -2.5, 3, 1, 1, 1, 0, 0, 0, one", false},
        {"100, lamp, 1.0, -2.5, 3, 1, 1, 1, 0, 0 # 0, 1", false},
        {"x100, lamp, 1.0, -2.5, 3, 1, 1, 1, 0, 0, 0, 1", false},
        {"-100, lamp, 1.0, -2.5, 3, 1, 1, 1, 0, 0, 0, 1", false},
    };
    for (const auto& c : cases) {
        const Loaded loaded = load(kOneModel, "", "inst\n" + c.line + "\nend\n");
        EXPECT_EQ(loaded.placed.total(), c.placed ? 1u : 0u) << c.line;
        EXPECT_EQ(loaded.problems.size(), c.placed ? 0u : 1u) << c.line;
        if (!c.placed && !loaded.problems.empty()) {
            EXPECT_EQ(loaded.problems[0].substr(0, 22), "x.ipl:2 UnreadableLine") << c.line;
        }
    }
}

TEST(MapFormats, PlaceOnlyInInstSections) {
    const std::string line = instance("100") + "\n";
    const std::string ipl = "# inst\n" + line +                           // outside a section
                            "zone\n" + line + "end\n" + "cull\n" + line + // a section of another kind
                            "end\n" + "pick\n" + line + "END\n" + "path\n" + line + "end\n" + "INST\n" + line +
                            "eNd\n" + "Inst\n" + line; // left open at the end of the file
    const Loaded loaded = load(kOneModel, "", ipl);
    EXPECT_EQ(loaded.placed, poolCounts(2, 0, 0));
    EXPECT_EQ(loaded.problems, std::vector<std::string>{"x.ipl:2 UnreadableLine '" + instance("100") + "'"});
}

TEST(MapFormats, InstancesOfUnknownIdsPlaceNothingAndAreNamed) {
    const Loaded loaded = load(kOneModel, "", "inst\n" + instance("101") + "\n" + instance("100") + "\n");
    EXPECT_EQ(loaded.placed, poolCounts(1, 0, 0));
    EXPECT_EQ(loaded.problems, std::vector<std::string>{"x.ipl:2 UnknownModelId '101'"});
}

TEST(MapFormats, DefineModelsInEverySectionOfModels) {
    const std::string ide = "OBJS\n1, a, t, 1, 50, 0\nend\n"
                            "tobj\n2, b, t, 1, 50, 0, 20, 6\nend\n"
                            "hier\n3, c, t\nend\n"
                            "cars\n4, d, t, car, HANDLING, name, null, ignore, 10, 0\nend\n"
                            "peds\n5, e, t, CIVMALE, STAT, man, 03, 0, null\nend\n"
                            "2dfx\n6, 0, 0, 0, 255, 255, 255, 200, 0, coronastar, shad_exp, 50, 5, 1, 0, 0, 0, 0, 0\n"
                            "end\n"
                            "path\nped, 7, g\n" +
                            std::string(12, '\n') + "end\n";
    std::string ipl = "inst\n";
    for (const char* id : {"1", "2", "3", "4", "5", "6", "7"})
        ipl += instance(id) + "\n";
    const Loaded loaded = load(ide, "", ipl);
    EXPECT_EQ(loaded.placed, poolCounts(5, 0, 0));
    EXPECT_EQ(loaded.problems, (std::vector<std::string>{"x.ipl:7 UnknownModelId '6'", "x.ipl:8 UnknownModelId '7'"}));
}

TEST(MapFormats, NameTheLinesThatDoNotRead) {
    const std::string ide = "objs\n"
                            "1\n"                  // 2: no name
                            "a, b, c\n"            // 3: no id
                            "objs\n"               // 4: a section word inside a section
                            ",,,\n"                // 5: blank
                            "end\n"                // 6
                            "stray line\n"         // 7: outside a section
                            "end\n"                // 8: outside a section
                            "path\n"               // 9
                            "ped, x, road\n" +     // 10: no id, yet its 12 nodes follow
                            std::string(12, 'n') + // 11
                            "\n" +
                            std::string(11, '\n') + "1, 2, 3\n" + "end\n";
    const Loaded loaded = load(ide, "", "");
    EXPECT_EQ(loaded.problems,
              (std::vector<std::string>{"x.ide:2 UnreadableLine '1'", "x.ide:3 UnreadableLine 'a, b, c'",
                                        "x.ide:4 UnreadableLine 'objs'", "x.ide:7 UnreadableLine 'stray line'",
                                        "x.ide:8 UnreadableLine 'end'", "x.ide:10 UnreadableLine 'ped, x, road'"}));
}

TEST(MapFormats, PathGroupsAreAHeaderAndTwelveNodeLines) {
    const std::string ide = "objs\n1, a, t, 1, 50, 0\n2, b, t, 1, 50, 0\n3, c, t, 1, 50, 0\nend\n"
                            "path\n" +
                            pathGroup("1", 12) + pathGroup("2", 12) + "end\npath\n" + pathGroup("3", 5) +
                            "end\n"; // cut short: the end still closes the section
    const Loaded loaded = load(ide, "", "inst\n" + instance("1") + "\n" + instance("2") + "\n" + instance("3") + "\n");
    EXPECT_EQ(loaded.placed, poolCounts(0, 3, 0));
    EXPECT_EQ(loaded.problems, std::vector<std::string>{});
}

TEST(MapFormats, APathGroupMakesItsIdAPathObjectWhicheverModelHasIt) {
    // Nodes for an id before any model has it, and for one that a later definition replaces.
    const std::string ide = "path\n" + pathGroup("1", 12) + pathGroup("2", 12) +
                            "end\nobjs\n1, a, t, 1, 50, 0\n2, b, t, 1, 50, 0\n2, b2, t, 1, 50, 0\nend\n";
    const Loaded loaded = load(ide, "", "inst\n" + instance("1") + "\n" + instance("2") + "\n");
    EXPECT_EQ(loaded.placed, poolCounts(0, 2, 0));
}

TEST(MapFormats, ObjectDatNamesDynamicObjectsByTheFirstWordOfALine) {
    const std::string ide = "objs\n1, Crate, t, 1, 50, 0\n2, barrel, t, 1, 50, 0\n3, cone, t, 1, 50, 0\n"
                            "4, bin, t, 1, 50, 0\n5, post, t, 1, 50, 0\nend\n";
    const std::string objectDat = "; crate 1 2 3\n"
                                  "CRATE, 10, 50 ; the first word counts\n"
                                  "  \tBarrel\t10 50\n"
                                  "cone;10\n"
                                  "post,10,50\n"
                                  "*\n"
                                  "bin 10 50\n";
    std::string ipl = "inst\n";
    for (const char* id : {"1", "2", "3", "4", "5"})
        ipl += instance(id) + "\n";
    EXPECT_EQ(load(ide, objectDat, ipl).placed, poolCounts(1, 0, 4));
}

TEST(MapFormats, OnlyModelsDefinedBeforeObjectDatAreDynamic) {
    MapModels models;
    models.define(1, "crate");
    models.define(2, "barrel");
    models.markDynamic("crate");
    models.markDynamic("barrel");
    models.define(3, "crate");  // defined after object.dat
    models.define(2, "barrel"); // defined again: the new definition is not dynamic
    models.markPathObject(3);
    EXPECT_EQ(models.poolOf(1), Pool::Dummys);
    EXPECT_EQ(models.poolOf(2), Pool::Buildings);
    EXPECT_EQ(models.poolOf(3), Pool::Treadables);
    EXPECT_EQ(models.poolOf(4), std::nullopt);
}

TEST(MapFormats, AModelDefinedAgainUnderAnotherNameLosesTheOldName) {
    MapModels models;
    models.define(1, "crate");
    models.define(1, "lamp");
    models.define(2, "CRATE");
    models.markDynamic("Crate");
    EXPECT_EQ(models.poolOf(1), Pool::Buildings);
    EXPECT_EQ(models.poolOf(2), Pool::Dummys);
}

TEST(MapFormats, ReadTheStartOfALongLineAndSaySo) {
    const std::string padding(kMaxLineLength, ' ');
    const std::string ipl = "inst\n" + instance("100") + padding + "\n" +                // placed, though cut
                            "100, lamp, 1, 2" + padding + ", 3, 1, 1, 1, 0, 0, 0, 1\n" + // cut too short
                            "#" + padding + "\n" +                                       // a comment
                            padding + padding + "\n";                                    // blank
    const Loaded loaded = load(kOneModel, std::string(300, 'z') + "\n", ipl);
    EXPECT_EQ(loaded.placed, poolCounts(1, 0, 0));
    ASSERT_EQ(loaded.problems.size(), 3u);
    EXPECT_EQ(loaded.problems[0].substr(0, 25), "object.dat:1 LineTooLong ");
    EXPECT_EQ(loaded.problems[1].substr(0, 20), "x.ipl:2 LineTooLong ");
    EXPECT_EQ(loaded.problems[2], "x.ipl:3 LineTooLong '100, lamp, 1, 2'");
}

TEST(MapFormats, ReadCrlfAndLfAlike) {
    const std::string ide = "objs\n1, a, t, 1, 50, 0\nend\npath\n" + pathGroup("1", 12) + "end\n";
    const std::string ipl = "inst\n" + instance("1") + "\n" + instance("2") + "\nzone\n";
    const auto crlf = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
            text.replace(at, 1, "\r\n");
        return text;
    };
    const Loaded lf = load(ide, "a\n*\n", ipl);
    const Loaded crlfLoaded = load(crlf(ide), crlf("a\n*\n"), crlf(ipl));
    EXPECT_EQ(lf.placed, poolCounts(0, 0, 1));
    EXPECT_EQ(crlfLoaded.placed, lf.placed);
    EXPECT_EQ(crlfLoaded.problems, lf.problems);
}

TEST(MapFormats, ProblemTokensAreUtf8) {
    const Loaded loaded = load("objs\n\xC1\xE0\xE7\xE0\nend\n", "", "");
    EXPECT_EQ(loaded.problems, std::vector<std::string>{"x.ide:2 UnreadableLine 'База'"});
}

TEST(DataProblems, KeepTheFirstAndCountTheRest) {
    std::string ipl = "inst\n";
    for (int i = 0; i < 2500; ++i)
        ipl += instance("7") + "\n";
    MapModels models;
    DataProblems problems;
    PoolCounts placed;
    IplReader reader(models, placed, problems, "x.ipl");
    readLines(ipl, reader);
    EXPECT_EQ(problems.kept().size(), DataProblems::kKept);
    EXPECT_EQ(problems.omitted(), 2500 - DataProblems::kKept);
    EXPECT_EQ(problems.kept().back().line, DataProblems::kKept + 1);
}

} // namespace
} // namespace quelltide
