// The whole reader on small game folders: which files it reads in which
// order, what each pool receives, what crashes and problems it names, in
// memory and on a disk that minds letter case; files that are missing, odd
// or fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/map/map_data_reader.h"
#include "core/platform/errors.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quelltide {
namespace {

using testing::collisionEntry;
using testing::describe;
using testing::FakeFileSystem;
using testing::GameFolder;
using testing::GameLoad;
using testing::kDefaultLevelFiles;
using testing::TempFolder;

using Files = std::map<std::string, std::string>; // content by path relative to the game's folder

std::string pathGroup(std::string_view header) {
    std::string group = std::string(header) + "\r\n";
    for (int i = 0; i < 12; ++i)
        group += "\t1, -1, 0, 0, 0, 0, 160, 1, 1\r\n";
    return group;
}

const game::Box kBox{{-1, -1, -1}, {1, 1, 1}};

// Both name slots changed; CRLF and LF; letter case of the names on disk
// unlike the paths that name them.
const LevelFileNames kChangedNames{"DATA\\BASE.DAT", "data/Levels/Map.dat"};
const Files kMap = {
    {"Data/Base.DAT", "# the models of every level\n"
                      "IDE data\\generic.ide\n"
                      "TEXDICTION MODELS\\MISC.TXD\n"},
    {"Data/generic.IDE", "objs\r\n"
                         "100, Lamp, generic, 1, 50, 0\r\n"
                         "101,crate,generic,1,50,0   # a comment\r\n"
                         "102\tbarrier\tgeneric\t1\t50\t0\r\n"
                         "end\r\n"
                         "path\r\n" +
                             pathGroup("ped, 102, barrier") + "end\r\n"},
    {"Data/Generic.col", collisionEntry("lamp", kBox) + collisionEntry("CRATE", kBox) +
                             collisionEntry("barrier", kBox) + collisionEntry("crane", kBox) +
                             collisionEntry("bollard", kBox) + collisionEntry("latecrate", kBox)},
    {"Data/Levels/map.DAT", "IDE DATA\\MAPS\\Docks.ide\n"
                            "COLFILE 0 DATA\\GENERIC.COL\n"
                            "IPL DATA\\MAPS\\docks.ipl\n"
                            "IDE data\\maps\\late.ide\n"
                            "IPL DATA\\MAPS\\MISSING.IPL\n"
                            "IPL data/maps/late.ipl\n"
                            "IMG MODELS\\GTA3.IMG\n"},
    {"Data/Maps/DOCKS.IDE", "objs\n200, crane, docks, 1, 80, 0\n201, bollard, docks, 1, 80, 0\nend\n"
                            "path\n" +
                                pathGroup("car, 200, crane") + "end\n"},
    {"Data/OBJECT.DAT", "; name, mass\ncrate, 10\nBARRIER 10 ; a dynamic path object\nlatecrate 10\n*\nbollard 10\n"},
    {"Data/Maps/docks.ipl", "inst\n"
                            "100, lamp, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "101, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "102, barrier, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "200, crane, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "201, bollard, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "999, ghost, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "100, lamp, 0, 0\n"}, // the section is left open
    {"Data/Maps/late.ide", "objs\r\n300, latecrate, x, 1, 50, 0\r\n"},
    {"Data/Maps/late.ipl", "inst\n300 latecrate 0 0 0 1 1 1 0 0 0 1\nend\ncull\n300, latecrate, 0, 0, 0, 1, 1, 1, 0, "
                           "0, 0, 1\nend\n"},
};

// Lamp, bollard and latecrate are buildings, crane a treadable, crate and
// barrier (a path object, but a dynamic one) dummys. Each box at (0, 0)
// covers four sectors; latecrate's collision came before latecrate did.
GameLoad mapLoad() {
    GameLoad load;
    load.holdsData = true;
    load.ptrNodes = 5 * 4;
    load.entryInfoNodes = 2 * 4;
    load.buildings = 3;
    load.treadables = 1;
    load.dummys = 2;
    load.crashes = {{"missing-file", "Data/Levels/map.DAT", 5, std::nullopt},
                    {"no-collision", "Data/Maps/late.ipl", 2, std::nullopt}};
    return load;
}
const std::vector<std::string> kMapFilesRead = {"Data/Base.DAT",       "Data/generic.IDE",   "Data/Levels/map.DAT",
                                                "Data/Maps/DOCKS.IDE", "Data/Generic.col",   "Data/OBJECT.DAT",
                                                "Data/Maps/docks.ipl", "Data/Maps/late.ide", "Data/Maps/late.ipl"};
const std::vector<std::string> kMapProblems = {"Data/Maps/docks.ipl:7 UnknownModelId '999'",
                                               "Data/Maps/docks.ipl:8 TooFewValues '100  lamp  0  0' 12",
                                               "Data/Levels/map.DAT:7 UnknownDirective 'IMG MODELS\\GTA3.IMG'"};

void put(FakeFileSystem& fileSystem, const Files& files) {
    testing::writeTo(GameFolder{{}, {}, files}, fileSystem, "game");
}

struct Reading {
    MapDataReport report;
    GameLoad load;
    std::vector<std::string> filesRead; // relative
    std::vector<std::string> problems;  // as describe() gives them, relative
    std::vector<std::string> unchecked; // likewise
};

Reading read(FileSystem& fileSystem, const std::string& folder, const LevelFileNames& names) {
    const std::string prefix = fileSystem.childPath(folder, "");
    Reading reading{readMapData(fileSystem, folder, names), {}, {}, {}, {}};
    reading.load = testing::gameLoadOf(reading.report, prefix);
    for (std::string path : reading.report.filesRead) {
        path.erase(0, prefix.size());
        std::replace(path.begin(), path.end(), '\\', '/');
        reading.filesRead.push_back(path);
    }
    for (const DataProblem& problem : reading.report.problems)
        reading.problems.push_back(describe(problem, prefix));
    for (const UncheckedFile& file : reading.report.unchecked)
        reading.unchecked.push_back(describe(file, prefix));
    return reading;
}

TEST(MapDataReader, FollowsBothLevelFilesAndCountsWhatEachPoolReceives) {
    FakeFileSystem fileSystem;
    put(fileSystem, kMap);
    const Reading reading = read(fileSystem, "game", kChangedNames);
    EXPECT_EQ(reading.load, mapLoad());
    EXPECT_EQ(reading.filesRead, kMapFilesRead);
    EXPECT_EQ(reading.problems, kMapProblems);
    EXPECT_EQ(reading.report.problemsOmitted, 0u);
}

TEST(MapDataReader, OpensAFileNamedAgainOnlyWhereWhatItDependsOnChangedAndListsEachFolderOnce) {
    FakeFileSystem fileSystem;
    Files files = kMap;
    files["Data/Levels/map.DAT"] += "IPL DATA\\MAPS\\LATE.IPL\n";
    put(fileSystem, files);
    const Reading reading = read(fileSystem, "game", kChangedNames);
    EXPECT_EQ(reading.load.buildings, 4u) << "a file named twice places twice";
    EXPECT_EQ(reading.filesRead, kMapFilesRead) << "each file once";
    std::map<std::string, int> calls;
    for (const std::string& call : fileSystem.calls)
        if (call.rfind("list ", 0) == 0 || call.rfind("open ", 0) == 0) ++calls[call];
    EXPECT_EQ(calls, (std::map<std::string, int>{{"list game", 1},
                                                 {"list game/Data", 1},
                                                 {"list game/Data/Levels", 1},
                                                 {"list game/Data/Maps", 1},
                                                 {"open game/Data/Base.DAT", 1},
                                                 {"open game/Data/generic.IDE", 1},
                                                 {"open game/Data/Generic.col", 1},
                                                 {"open game/Data/Levels/map.DAT", 1},
                                                 {"open game/Data/Maps/DOCKS.IDE", 1},
                                                 {"open game/Data/OBJECT.DAT", 1},
                                                 {"open game/Data/Maps/docks.ipl", 1},
                                                 {"open game/Data/Maps/late.ide", 1},
                                                 {"open game/Data/Maps/late.ipl", 1}}))
        << "the models late.ipl places are as they were the first time";
    EXPECT_EQ(fileSystem.openFiles, 0) << "every file is released";
}

// A file named again while nothing it depends on changed is done again from
// what it did the first time: exactly what reading it again gives, which
// copies of it under other names show. The reads overflow every list, the
// path finder's treadables and the zone tables, and the map changes in
// between, so that a file is read again where it must be.
TEST(MapDataReader, AFileNamedAgainGivesWhatReadingItAgainGives) {
    std::string ipl = "inst\n";
    for (int i = 0; i < 300; ++i)
        ipl += "1001 rail " + std::to_string(i * 5 - 700) + " 20 0 1 1 1 0 0 0 1\n"; // treadables
    for (int i = 0; i < 60; ++i)
        ipl += "1000 crate 1990 " + std::to_string(i) + " 0 1 1 1 0 0 0 1\n"; // past the world's edge
    for (int i = 0; i < 90; ++i)
        ipl += "1002 bare 20 20 0 1 1 1 0 0 0 1\n"; // no collision: a crash
    for (int i = 0; i < 90; ++i)
        ipl += "1 nothing 20 20 0 1 1 1 0 0 0 1\n"; // no such model: a problem
    ipl += "end\nzone\n" +
           [] {
               std::string zones;
               for (int i = 0; i < 9; ++i)
                   zones += "z" + std::to_string(i) + " 0 0 0 0 10 10 10 0\n";
               return zones;
           }() +
           "end\ncull\n" +
           [] {
               std::string culls;
               for (int i = 0; i < 60; ++i)
                   culls += "0 0 0 0 0 0 10 10 10 0 0\n";
               return culls;
           }() +
           "end\n";
    std::string nodes = "path\nped 1001 rail\n1 -1 0 0 0 0 1\n";
    for (int i = 0; i < 11; ++i)
        nodes += "0 -1 0 0 0 0 1\n";
    const std::string ide =
        "objs\n1000 crate t 1 50 0\n1001 rail t 1 50 0\n1002 bare t 1 50 0\nend\n" + nodes + "end\n";
    const std::string col = testing::collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}}) +
                            testing::collisionEntry("rail", {{-1, -1, -1}, {1, 1, 1}});
    // Twelve placements of the file, a collision file read again that changes
    // nothing, and one that does: the crate grows.
    const std::string wider = testing::collisionEntry("crate", {{-30, -30, -1}, {30, 30, 1}});
    const auto level = [&](bool copies) {
        std::string lines = "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\n";
        for (int i = 0; i < 12; ++i) {
            lines += "IPL DATA\\" + (copies ? "A" + std::to_string(i) : std::string("A")) + ".IPL\n";
            if (i == 3) lines += "COLFILE 0 DATA\\A.COL\n";
            if (i == 7) lines += "COLFILE 0 DATA\\WIDER.COL\n";
        }
        return lines;
    };
    Files once = {{"data/default.dat", ""}, {"data/gta3.dat", level(false)}, {"data/a.ide", ide},
                  {"data/a.col", col},      {"data/wider.col", wider},       {"data/a.ipl", ipl}};
    Files copies = once;
    copies["data/gta3.dat"] = level(true);
    for (int i = 0; i < 12; ++i)
        copies["data/a" + std::to_string(i) + ".ipl"] = ipl;

    FakeFileSystem again, copied;
    put(again, once);
    put(copied, copies);
    Reading read1 = read(again, "game", kDefaultLevelFiles);
    Reading read2 = read(copied, "game", kDefaultLevelFiles);
    // The copies' names are the one file's.
    const auto asTheOneFile = [](std::string text) {
        for (int i = 11; i >= 0; --i)
            for (std::size_t at; (at = text.find("/a" + std::to_string(i) + ".ipl")) != std::string::npos;)
                text.replace(at, std::to_string(i).size() + 6, "/a.ipl");
        return text;
    };
    for (std::string& problem : read2.problems)
        problem = asTheOneFile(problem);
    for (auto* load : {&read2.load.crashes, &read2.load.hazards})
        for (testing::LoadEvent& event : *load)
            event.file = asTheOneFile(*event.file);
    EXPECT_EQ(read1.load, read2.load);
    EXPECT_EQ(read1.problems, read2.problems);
    for (const auto& [one, other] : {std::pair{&read1.report, &read2.report}}) {
        EXPECT_EQ(one->crashesOmitted, other->crashesOmitted);
        EXPECT_EQ(one->hazardsOmitted, other->hazardsOmitted);
        EXPECT_EQ(one->problemsOmitted, other->problemsOmitted);
        for (std::size_t i = 0; i < one->hazards.size(); ++i)
            EXPECT_EQ(one->hazards[i].number, other->hazards[i].number) << i;
    }
    // Every list overflowed, the treadables passed the path finder's table, the zones theirs.
    EXPECT_GT(read1.report.crashesOmitted, 0u);
    EXPECT_GT(read1.report.hazardsOmitted, 0u);
    EXPECT_GT(read1.report.problemsOmitted, 0u);
    EXPECT_EQ(read1.load.treadables, 3600u);
    EXPECT_EQ(std::count_if(read1.problems.begin(), read1.problems.end(),
                            [](const std::string& p) { return p.find("TooManyEntries") != std::string::npos; }),
              2);
    // The file was read where the map had changed since: the first time, and after the wider crate.
    EXPECT_EQ(std::count(again.calls.begin(), again.calls.end(), "open game/data/a.ipl"), 2);
}

TEST(MapDataReader, ReadsAFolderOnADiskThatMindsLetterCase) {
    TempFolder folder;
    testing::writeTo(GameFolder{{}, {}, kMap}, folder.path());
    const Reading reading = read(platformFileSystem(), testing::utf8Path(folder.path()), kChangedNames);
    EXPECT_EQ(reading.load, mapLoad());
    EXPECT_EQ(reading.filesRead, kMapFilesRead);
    EXPECT_EQ(reading.problems, kMapProblems);
}

TEST(MapDataReader, CrashesAtALevelFileMissingBesideTheOtherAndReadsNothingWithoutBoth) {
    const struct {
        const char* name;
        Files files;
        bool holdsData;
        std::optional<int> missingSlot;
    } cases[] = {
        {"an empty folder", {}, false, std::nullopt},
        {"other files only", {{"gta3.exe", "MZ"}, {"data/maps/x.ipl", "inst\n"}}, false, std::nullopt},
        {"gta3.dat alone", {{"DATA/GTA3.DAT", "# nothing\n"}}, true, kDefaultDatField},
        {"default.dat alone", {{"data/default.dat", ""}}, true, kGta3DatField},
        {"default.dat a folder", {{"data/default.dat/x", ""}, {"data/gta3.dat", ""}}, true, kDefaultDatField},
    };
    for (const auto& c : cases) {
        FakeFileSystem fileSystem;
        put(fileSystem, c.files);
        const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
        GameLoad expected;
        expected.holdsData = c.holdsData;
        if (c.missingSlot) expected.crashes = {{"missing-file", std::nullopt, std::nullopt, *c.missingSlot}};
        EXPECT_EQ(reading.load, expected) << c.name;
        EXPECT_EQ(reading.problems, std::vector<std::string>()) << c.name;
    }
}

TEST(MapDataReader, OpensAPathAsWindowsDoes) {
    // Blanks and dots at the end are dropped; a path that ends in a separator
    // names a folder, which no more opens as a file than a folder by its name.
    FakeFileSystem fileSystem;
    put(fileSystem,
        {{"data/default.dat", "IDE DATA\\A.IDE . \nIDE DATA\\A.IDE\\\nIDE DATA\\MAPS\nIDE  DATA\\A.IDE\n"
                              "COLFILE 0 data\\A.IDE\nMAPZONE X\nMODELFILE DATA/MAPS/../A.IDE\nHIERFILE NONE\n"
                              "TEXDICTION NONE\nIMAGEPATH NONE\nSPLASH NONE\nCDIMAGE NONE\n"},
         {"data/gta3.dat", ""},
         {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
         {"data/maps/b.ipl", ""}});
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    EXPECT_EQ(reading.load.crashes,
              (std::vector<testing::LoadEvent>{{"missing-file", "data/default.dat", 2, std::nullopt},
                                               {"missing-file", "data/default.dat", 3, std::nullopt},
                                               {"missing-file", "data/default.dat", 4, std::nullopt},
                                               {"missing-file", "data/default.dat", 6, std::nullopt},
                                               {"missing-file", "data/default.dat", 8, std::nullopt}}));
    EXPECT_EQ(reading.report.crashes[0].subject, "DATA\\A.IDE\\");
    EXPECT_EQ(reading.report.crashes[2].subject, " DATA\\A.IDE") << "two blanks after IDE: the path starts with one";
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"data/default.dat", "data/a.ide", "data/gta3.dat"}));
    EXPECT_TRUE(reading.report.crashes[1].folder) << "DATA\\MAPS is a folder";
}

TEST(MapDataReader, ReadsObjectDatAtTheFirstIplDirectiveOfEachLevelFileEvenWhenItsFileIsMissing) {
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\A.IDE\nIPL DATA\\NONE.IPL\n"},
                     {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/gta3.dat", "IPL DATA\\B.IPL\nIPL DATA\\B.IPL\n"},
                     {"data/object.dat", "crate\n*"},
                     {"data/b.ipl", "inst\n1, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\nend\n"}});
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    EXPECT_EQ(reading.load.dummys, 2u);
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"data/default.dat", "data/a.ide", "data/object.dat",
                                                           "data/gta3.dat", "data/b.ipl"}));
    EXPECT_EQ(reading.load.crashes,
              (std::vector<testing::LoadEvent>{{"missing-file", "data/default.dat", 2, std::nullopt},
                                               {"no-collision", "data/b.ipl", 2, std::nullopt},
                                               {"no-collision", "data/b.ipl", 2, std::nullopt}}));
}

TEST(MapDataReader, NamesEachFileItDoesNotReadOnce) {
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\A.IDE\n"},
                     {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/A.IDE", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/gta3.dat", "IPL ..\\outside.ipl\nIPL C:\\x.ipl\nIPL DATA\\B.IPL\nIPL ..\\outside.ipl\n"},
                     {"data/b.ipl", "inst\n1, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"}});
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    EXPECT_EQ(reading.problems, (std::vector<std::string>{"data/default.dat:1 AmbiguousName 'DATA\\A.IDE'",
                                                          "data/gta3.dat:1 ObjectDatMissing 'DATA\\OBJECT.DAT'"}));
    EXPECT_EQ(reading.unchecked, (std::vector<std::string>{"data/gta3.dat:1 OutsideFolder '..\\outside.ipl'",
                                                           "data/gta3.dat:2 OutsideFolder 'C:\\x.ipl'"}));
    EXPECT_EQ(reading.report.problems[0].path, "game/data/A.IDE");
    EXPECT_EQ(reading.load.buildings, 1u);
}

TEST(MapDataReader, OpensAFileByItsExactNameInAFolderThatCannotBeListed) {
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\MAPS\\a.ide\nIDE DATA\\MAPS\\A.IDE\n"},
                     {"data/gta3.dat", ""},
                     {"data/MAPS/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"}});
    fileSystem.beforeCall = [&](std::size_t call) {
        if (fileSystem.calls[call] == "list game/data/MAPS") fileSystem.fault = FakeFileSystem::failing(call, 5);
    };
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"data/default.dat", "data/MAPS/a.ide", "data/gta3.dat"}));
    EXPECT_EQ(reading.problems, std::vector<std::string>());
    ASSERT_EQ(reading.unchecked, std::vector<std::string>{"data/default.dat:2 Unreadable 'DATA\\MAPS\\A.IDE'"});
    EXPECT_EQ(reading.report.unchecked[0].error->code(), 5)
        << "the listing's failure, which kept the name from being found";
    EXPECT_EQ(reading.load.crashes, std::vector<testing::LoadEvent>()) << "the game may find it";
}

// Every platform call of the reading fails in turn: the failure names the
// file, never an exception, and what came before it is counted: a file not
// read, or one the game cannot open either (the fake refuses a short listing
// or open as access denied). A read that moves fewer bytes than asked changes
// nothing at all.
TEST(MapDataReader, TurnsEveryFailingCallIntoAFileNotReadOrOneTheGameCannotOpen) {
    FakeFileSystem clean;
    put(clean, kMap);
    const Reading expected = read(clean, "game", kChangedNames);
    for (std::size_t call = 0; call < clean.calls.size(); ++call) {
        for (const std::optional<int> code : {std::optional<int>(23), std::optional<int>()}) {
            FakeFileSystem fileSystem;
            put(fileSystem, kMap);
            fileSystem.fault = FakeFileSystem::failing(call, code);
            const Reading reading = read(fileSystem, "game", kChangedNames);
            const std::string& failing = clean.calls[call];
            SCOPED_TRACE(failing + (code ? " failing" : " short"));
            EXPECT_EQ(fileSystem.openFiles, 0);
            // The fake refuses a short listing or open as access denied.
            const bool shortRead = !code && failing.rfind("read ", 0) == 0;
            if (shortRead) {
                EXPECT_EQ(reading.load, expected.load);
                EXPECT_EQ(reading.problems, expected.problems);
                continue;
            }
            EXPECT_LE(reading.load.buildings + reading.load.treadables + reading.load.dummys,
                      expected.load.buildings + expected.load.treadables + expected.load.dummys);
            const int expectedCode = code ? *code : IoError::kAccessDenied;
            const auto hasTheCode = [&](const std::optional<IoError>& error) {
                return error && error->code() == expectedCode;
            };
            const bool unchecked = std::any_of(reading.report.unchecked.begin(), reading.report.unchecked.end(),
                                               [&](const UncheckedFile& file) { return hasTheCode(file.error); });
            const bool refused = std::any_of(reading.report.crashes.begin(), reading.report.crashes.end(),
                                             [&](const LoadEvent& event) { return hasTheCode(event.openError); });
            const bool objectDat = std::any_of(
                reading.report.problems.begin(), reading.report.problems.end(),
                [](const DataProblem& problem) { return problem.kind == DataProblemKind::ObjectDatMissing; });
            EXPECT_TRUE(unchecked || ((refused || objectDat) && !code))
                << "only a refused open is the game's own failure";
        }
    }
}

TEST(MapDataReader, ReadsAFileThatFailsHalfwayUpToTheFailure) {
    const std::string line = "1, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
    std::string ipl = "inst\n";
    while (ipl.size() < 100000)
        ipl += line;
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\A.IDE\n"},
                     {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/gta3.dat", "\n\nIPL DATA\\B.IPL\n"},
                     {"data/object.dat", "*"},
                     {"data/b.ipl", ipl}});
    // The second read of b.ipl fails; the first moved `firstRead` bytes.
    std::size_t firstRead = 0;
    fileSystem.beforeCall = [&](std::size_t call) {
        const std::string& name = fileSystem.calls[call];
        if (name == "open game/data/b.ipl")
            fileSystem.fault = FakeFileSystem::failing(call + 2, 23);
        else if (fileSystem.fault && call + 1 == fileSystem.fault->call)
            firstRead = std::stoul(name.substr(name.find(' ') + 1));
    };
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    ASSERT_LT(firstRead, ipl.size());
    EXPECT_EQ(reading.load.buildings, (firstRead - 5) / line.size()) << "the lines of the first read";
    ASSERT_EQ(reading.unchecked, std::vector<std::string>{"data/gta3.dat:3 Unreadable 'DATA\\B.IPL'"});
    EXPECT_EQ(reading.report.unchecked[0].path, "game/data/b.ipl");
}

TEST(MapDataReader, KeepsAThousandProblemsOfAnyDamagedFileAndCountsTheRest) {
    std::string noise;
    std::uint32_t state = 1;
    while (noise.size() < 3000000) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", noise},
                     {"data/gta3.dat", "IPL DATA\\NOISE.IPL\nIDE DATA\\NOISE.IPL\n"},
                     {"data/noise.ipl", "inst\n" + noise}});
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    EXPECT_EQ(reading.report.problems.size(), DataProblems::kKept);
    EXPECT_GT(reading.report.problemsOmitted, 0u);
    EXPECT_EQ(reading.report.placed, PoolCounts());
    EXPECT_EQ(reading.report.crashes.size(), 0u);
}

TEST(MapDataReader, ReadsNothingButARegularFileAndCrashesAtAFolder) {
    TempFolder folder;
    testing::writeTo(GameFolder{{}, {}, {{"data/default.dat", "IDE DATA\\MAPS\n"}, {"data/maps/x.ide", ""}}},
                     folder.path());
    std::vector<std::string> unchecked;
#ifndef _WIN32
    // A pipe opens at once and refuses to be read: no wait for a writer.
    ASSERT_EQ(::mkfifo(folder.file("data/gta3.dat").c_str(), 0600), 0);
    unchecked.push_back("field 25 NotARegularFile 'DATA\\GTA3.DAT'");
#endif
    const Reading reading = read(platformFileSystem(), testing::utf8Path(folder.path()), kDefaultLevelFiles);
    EXPECT_EQ(reading.unchecked, unchecked);
#ifndef _WIN32
    EXPECT_EQ(reading.report.unchecked[0].kind, FileKind::Fifo);
#endif
    EXPECT_EQ(reading.load.crashes,
              (std::vector<testing::LoadEvent>{{"missing-file", "data/default.dat", 1, std::nullopt}}));
    EXPECT_TRUE(reading.report.holdsDataFiles);
}

#ifndef _WIN32
// On a disk, what the game cannot open either is a crash with the system's
// reason: a link to nothing, a loop of links, a file this user may not read;
// a device of Windows is none, and opens.
TEST(MapDataReader, OnADiskCrashesAtWhatTheGameCannotOpenWithTheSystemsReason) {
    TempFolder folder;
    testing::writeTo(GameFolder{{},
                                {},
                                {{"data/default.dat", "IDE DATA\\GONE.IDE\nIDE DATA\\LOOP.IDE\nIDE DATA\\SHUT.IDE\n"
                                                      "IDE NUL\nIDE DATA\\X.IDE\n"},
                                 {"data/gta3.dat", ""},
                                 {"data/shut.ide", ""},
                                 {"data/x.ide", ""}}},
                     folder.path());
    std::filesystem::create_symlink(folder.path() / "nowhere", folder.path() / "data" / "gone.ide");
    std::filesystem::create_symlink("loop.ide", folder.path() / "data" / "loop.ide");
    std::filesystem::permissions(folder.path() / "data" / "shut.ide", std::filesystem::perms::none);
    // Root may read anything.
    const bool shut = ::geteuid() != 0;
    const Reading reading = read(platformFileSystem(), testing::utf8Path(folder.path()), kDefaultLevelFiles);
    std::vector<std::pair<std::uint64_t, int>> crashes = {{1, IoError::kFileNotFound},
                                                          {2, IoError::kCannotResolveFilename}};
    if (shut) crashes.emplace_back(3, IoError::kAccessDenied);
    ASSERT_EQ(reading.report.crashes.size(), crashes.size());
    for (std::size_t i = 0; i < crashes.size(); ++i) {
        EXPECT_EQ(reading.report.crashes[i].line, crashes[i].first);
        ASSERT_TRUE(reading.report.crashes[i].openError.has_value());
        EXPECT_EQ(reading.report.crashes[i].openError->code(), crashes[i].second);
    }
    EXPECT_EQ(reading.problems, std::vector<std::string>{"data/default.dat:4 DeviceName 'NUL'"});
    EXPECT_EQ(reading.unchecked, std::vector<std::string>());
    EXPECT_EQ(reading.filesRead.back(), "data/gta3.dat");
}
#endif

} // namespace
} // namespace quelltide
