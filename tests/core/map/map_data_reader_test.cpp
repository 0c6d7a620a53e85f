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
    // Every model's file and every dictionary but latecrate's and x.
    {"models/gta3.dir", testing::directoryEntry("lamp.dff") + testing::directoryEntry("CRATE.DFF") +
                            testing::directoryEntry("barrier.dff") + testing::directoryEntry("crane.dff") +
                            testing::directoryEntry("bollard.dff") + testing::directoryEntry("docks.txd")},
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
// covers four sectors; latecrate's collision came before latecrate did. The
// texture store holds the game's 8 dictionaries, generic among them, and
// docks and x.
GameLoad mapLoad() {
    GameLoad load;
    load.holdsData = true;
    load.ptrNodes = 5 * 4;
    load.entryInfoNodes = 2 * 4;
    load.buildings = 3;
    load.treadables = 1;
    load.dummys = 2;
    load.txdSlots = 8 + 2;
    load.crashes = {{"missing-file", "Data/Levels/map.DAT", 5, std::nullopt},
                    {"no-collision", "Data/Maps/late.ipl", 2, std::nullopt}};
    return load;
}
const std::vector<std::string> kMapFilesRead = {"anim/cuts.dir",       "Data/Base.DAT",       "Data/generic.IDE",
                                                "Data/Levels/map.DAT", "Data/Maps/DOCKS.IDE", "Data/Generic.col",
                                                "Data/OBJECT.DAT",     "Data/Maps/docks.ipl", "Data/Maps/late.ide",
                                                "Data/Maps/late.ipl",  "models/gta3.dir"};
const std::vector<std::string> kMapProblems = {
    "Data/Maps/docks.ipl:7 UnknownModelId '999'", "Data/Maps/docks.ipl:8 TooFewValues '100  lamp  0  0' 12",
    "Data/Levels/map.DAT:7 UnknownDirective 'IMG MODELS\\GTA3.IMG'",
    "Data/Maps/late.ipl:2 ModelWithoutFile 'latecrate' 300", "Data/Maps/late.ide:2 DictionaryWithoutFile 'x'"};

// The folder's files, with the game's own beside them where they do not give theirs.
GameFolder withGameOwnFiles(Files files) {
    files.insert(testing::kGameOwnFiles.begin(), testing::kGameOwnFiles.end());
    return GameFolder{{}, {}, files};
}

void put(FakeFileSystem& fileSystem, Files files) {
    testing::writeTo(withGameOwnFiles(std::move(files)), fileSystem, "game");
}

struct Reading {
    MapDataReport report;
    GameLoad load;
    std::vector<std::string> filesRead; // relative
    std::vector<std::string> problems;  // as describe() gives them, relative
};

Reading read(FileSystem& fileSystem, const std::string& folder, const LevelFileNames& names) {
    const std::string prefix = fileSystem.childPath(folder, "");
    Reading reading{readMapData(fileSystem, folder, testing::inputsNaming(names)), {}, {}, {}};
    reading.load = testing::gameLoadOf(reading.report, prefix);
    for (std::string path : reading.report.filesRead) {
        path.erase(0, prefix.size());
        std::replace(path.begin(), path.end(), '\\', '/');
        reading.filesRead.push_back(path);
    }
    for (const DataProblem& problem : reading.report.problems)
        reading.problems.push_back(describe(problem, prefix));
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

TEST(MapDataReader, OpensEachFileOnceForEachTimeItIsNamedAndListsEachFolderOnce) {
    FakeFileSystem fileSystem;
    Files files = kMap;
    files["Data/Levels/map.DAT"] += "IPL DATA\\MAPS\\LATE.IPL\n";
    put(fileSystem, files);
    const Reading reading = read(fileSystem, "game", kChangedNames);
    EXPECT_EQ(reading.load.buildings, 4u) << "a file named twice places twice";
    std::map<std::string, int> calls;
    for (const std::string& call : fileSystem.calls)
        if (call.rfind("list ", 0) == 0 || call.rfind("open ", 0) == 0) ++calls[call];
    EXPECT_EQ(calls, (std::map<std::string, int>{{"list game", 1},
                                                 {"list game/Data", 1},
                                                 {"list game/Data/Levels", 1},
                                                 {"list game/Data/Maps", 1},
                                                 {"list game/anim", 1},
                                                 {"list game/models", 1},
                                                 {"open game/anim/cuts.dir", 1},
                                                 {"open game/models/gta3.img", 1},
                                                 {"open game/models/gta3.dir", 1},
                                                 {"open game/Data/Base.DAT", 1},
                                                 {"open game/Data/generic.IDE", 1},
                                                 {"open game/Data/Generic.col", 1},
                                                 {"open game/Data/Levels/map.DAT", 1},
                                                 {"open game/Data/Maps/DOCKS.IDE", 1},
                                                 {"open game/Data/OBJECT.DAT", 1},
                                                 {"open game/Data/Maps/docks.ipl", 1},
                                                 {"open game/Data/Maps/late.ide", 1},
                                                 {"open game/Data/Maps/late.ipl", 2}}));
    EXPECT_EQ(fileSystem.openFiles, 0) << "every file is released";
}

TEST(MapDataReader, ReadsAFolderOnADiskThatMindsLetterCase) {
    TempFolder folder;
    testing::writeTo(withGameOwnFiles(kMap), folder.path());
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
        if (c.holdsData) expected.txdSlots = game::kOwnTextureDictionaries.size();
        if (c.missingSlot) expected.crashes = {{"missing-file", std::nullopt, std::nullopt, *c.missingSlot}};
        EXPECT_EQ(reading.load, expected) << c.name;
        EXPECT_EQ(reading.problems, std::vector<std::string>()) << c.name;
    }
}

TEST(MapDataReader, OpensAPathAsWindowsDoes) {
    // Blanks and dots at the end are dropped; a path that ends in a separator
    // names a folder, which no more opens as a file than a folder by its name.
    // An image's path without a dot gives its directory none: the game
    // crashes once the level files are read.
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
                                               {"missing-file", "data/default.dat", 8, std::nullopt},
                                               {"missing-file", "data/default.dat", 12, std::nullopt}}));
    EXPECT_EQ(reading.report.crashes[0].subject, "DATA\\A.IDE\\");
    EXPECT_EQ(reading.report.crashes[2].subject, " DATA\\A.IDE") << "two blanks after IDE: the path starts with one";
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"anim/cuts.dir", "data/default.dat", "data/a.ide",
                                                           "data/a.ide", "data/gta3.dat", "models/gta3.dir"}));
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
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"anim/cuts.dir", "data/default.dat", "data/a.ide",
                                                           "data/object.dat", "data/gta3.dat", "data/object.dat",
                                                           "data/b.ipl", "data/b.ipl", "models/gta3.dir"}));
    EXPECT_EQ(reading.load.crashes,
              (std::vector<testing::LoadEvent>{{"missing-file", "data/default.dat", 2, std::nullopt},
                                               {"no-collision", "data/b.ipl", 2, std::nullopt},
                                               {"no-collision", "data/b.ipl", 2, std::nullopt}}));
}

TEST(MapDataReader, NamesEachFileThatCannotBeRead) {
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\A.IDE\n"},
                     {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/A.IDE", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/gta3.dat", "IPL ..\\outside.ipl\nIPL C:\\x.ipl\nIPL DATA\\B.IPL\n"},
                     {"data/b.ipl", "inst\n1, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"}});
    const Reading reading = read(fileSystem, "game", kDefaultLevelFiles);
    EXPECT_EQ(reading.problems, (std::vector<std::string>{"data/default.dat:1 AmbiguousName 'DATA\\A.IDE'",
                                                          "data/gta3.dat:1 ObjectDatMissing 'DATA\\OBJECT.DAT'",
                                                          "data/gta3.dat:1 PathOutsideFolder '..\\outside.ipl'",
                                                          "data/gta3.dat:2 PathOutsideFolder 'C:\\x.ipl'",
                                                          "data/b.ipl:2 ModelWithoutFile 'crate' 1",
                                                          "data/A.IDE:2 DictionaryWithoutFile 't'"}));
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
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"anim/cuts.dir", "data/default.dat", "data/MAPS/a.ide",
                                                           "data/gta3.dat", "models/gta3.dir"}));
    ASSERT_EQ(reading.problems, (std::vector<std::string>{"data/default.dat:2 FileUnreadable 'DATA\\MAPS\\A.IDE'",
                                                          "data/MAPS/a.ide:2 DictionaryWithoutFile 't'"}));
    EXPECT_EQ(reading.report.problems[0].ioError->code(), 5)
        << "the listing's failure, which kept the name from being found";
    EXPECT_EQ(reading.load.crashes, std::vector<testing::LoadEvent>()) << "the game may find it";
}

// Every platform call of the reading fails in turn: the failure is a
// problem naming the file, never an exception, and what came before it is
// counted. A read that moves fewer bytes than asked changes nothing at all.
TEST(MapDataReader, TurnsEveryFailingCallIntoAProblem) {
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
            const auto unreadable = std::find_if(
                reading.report.problems.begin(), reading.report.problems.end(),
                [](const DataProblem& problem) { return problem.kind == DataProblemKind::FileUnreadable; });
            ASSERT_NE(unreadable, reading.report.problems.end());
            ASSERT_TRUE(unreadable->ioError.has_value());
            EXPECT_EQ(unreadable->ioError->code(), code ? *code : IoError::kAccessDenied);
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
    ASSERT_EQ(reading.problems, (std::vector<std::string>{"data/gta3.dat:3 FileUnreadable 'DATA\\B.IPL'",
                                                          "data/b.ipl:2 ModelWithoutFile 'crate' 1",
                                                          "data/a.ide:2 DictionaryWithoutFile 't'"}));
    EXPECT_EQ(reading.report.problems[0].path, "game/data/b.ipl");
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
    PoolCounts ownDictionaries;
    ownDictionaries.add(Pool::TextureStore, game::kOwnTextureDictionaries.size());
    EXPECT_EQ(reading.report.placed, ownDictionaries);
    EXPECT_EQ(reading.report.crashes.size(), 0u);
}

TEST(MapDataReader, ReadsNothingButARegularFileAndCrashesAtAFolder) {
    TempFolder folder;
    testing::writeTo(withGameOwnFiles({{"data/default.dat", "IDE DATA\\MAPS\n"}, {"data/maps/x.ide", ""}}),
                     folder.path());
    std::vector<std::string> problems;
#ifndef _WIN32
    // A pipe opens at once and refuses to be read: no wait for a writer.
    ASSERT_EQ(::mkfifo(folder.file("data/gta3.dat").c_str(), 0600), 0);
    problems.push_back("field 25 NotARegularFile 'DATA\\GTA3.DAT'");
#endif
    const Reading reading = read(platformFileSystem(), testing::utf8Path(folder.path()), kDefaultLevelFiles);
    EXPECT_EQ(reading.problems, problems);
#ifndef _WIN32
    EXPECT_EQ(reading.report.problems[0].fileKind, FileKind::Fifo);
#endif
    EXPECT_EQ(reading.load.crashes,
              (std::vector<testing::LoadEvent>{{"missing-file", "data/default.dat", 1, std::nullopt}}));
    EXPECT_TRUE(reading.report.holdsDataFiles);
}

} // namespace
} // namespace quelltide
