// The whole reader on small game folders: which files it reads in which
// order, what each pool receives, and the problems it names, in memory and
// on a disk that minds letter case; files that are missing, odd or fail.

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

using testing::describe;
using testing::FakeFileSystem;
using testing::poolCounts;
using testing::TempFolder;

using Files = std::map<std::string, std::string>; // content by path relative to the game's folder

// The level files that an unchanged executable names.
const LevelFileNames kDefaultNames{"DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT"};

std::string pathGroup(std::string_view header) {
    std::string group = std::string(header) + "\r\n";
    for (int i = 0; i < 12; ++i)
        group += "\t1, -1, 0, 0, 0, 0, 160, 1, 1\r\n";
    return group;
}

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
    {"Data/Levels/map.DAT", "IDE DATA\\MAPS\\Docks.ide\n"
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
const PoolCounts kMapPlaced = poolCounts(3, 1, 2);
const std::vector<std::string> kMapFilesRead = {"Data/Base.DAT",       "Data/generic.IDE",  "Data/Levels/map.DAT",
                                                "Data/Maps/DOCKS.IDE", "Data/OBJECT.DAT",   "Data/Maps/docks.ipl",
                                                "Data/Maps/late.ide",  "Data/Maps/late.ipl"};
const std::vector<std::string> kMapProblems = {"Data/Maps/docks.ipl:7 UnknownModelId '999'",
                                               "Data/Maps/docks.ipl:8 UnreadableLine '100, lamp, 0, 0'",
                                               "Data/Levels/map.DAT:4 MissingFile 'DATA\\MAPS\\MISSING.IPL'",
                                               "Data/Levels/map.DAT:6 UnreadableLine 'IMG MODELS\\GTA3.IMG'"};

void put(FakeFileSystem& fileSystem, const Files& files) {
    for (const auto& [path, content] : files)
        fileSystem.files["game/" + path] = Bytes(content.begin(), content.end());
}

void put(const std::filesystem::path& folder, const Files& files) {
    for (const auto& [path, content] : files) {
        const std::filesystem::path file = folder / std::filesystem::u8path(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
}

struct Reading {
    MapDataReport report;
    std::vector<std::string> filesRead; // relative
    std::vector<std::string> problems;  // as describe() gives them, relative
};

Reading read(FileSystem& fileSystem, const std::string& folder, const LevelFileNames& names) {
    Reading reading{readMapData(fileSystem, folder, names), {}, {}};
    const std::string prefix = fileSystem.childPath(folder, "");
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
    EXPECT_EQ(reading.report.placed, kMapPlaced);
    EXPECT_EQ(reading.filesRead, kMapFilesRead);
    EXPECT_EQ(reading.problems, kMapProblems);
    EXPECT_EQ(reading.report.problemsOmitted, 0u);
    EXPECT_TRUE(reading.report.holdsDataFiles);
}

TEST(MapDataReader, OpensEachFileOnceForEachTimeItIsNamedAndListsEachFolderOnce) {
    FakeFileSystem fileSystem;
    Files files = kMap;
    files["Data/Levels/map.DAT"] += "IPL DATA\\MAPS\\LATE.IPL\n";
    put(fileSystem, files);
    const Reading reading = read(fileSystem, "game", kChangedNames);
    EXPECT_EQ(reading.report.placed, poolCounts(4, 1, 2)) << "a file named twice places twice";
    std::map<std::string, int> calls;
    for (const std::string& call : fileSystem.calls)
        if (call.rfind("list ", 0) == 0 || call.rfind("open ", 0) == 0) ++calls[call];
    EXPECT_EQ(calls, (std::map<std::string, int>{{"list game", 1},
                                                 {"list game/Data", 1},
                                                 {"list game/Data/Levels", 1},
                                                 {"list game/Data/Maps", 1},
                                                 {"open game/Data/Base.DAT", 1},
                                                 {"open game/Data/generic.IDE", 1},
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
    put(folder.path(), kMap);
    const Reading reading = read(platformFileSystem(), testing::utf8Path(folder.path()), kChangedNames);
    EXPECT_EQ(reading.report.placed, kMapPlaced);
    EXPECT_EQ(reading.filesRead, kMapFilesRead);
    EXPECT_EQ(reading.problems, kMapProblems);
}

TEST(MapDataReader, SaysWhenTheFolderHoldsNoDataFiles) {
    const struct {
        const char* name;
        Files files;
        bool holdsDataFiles;
        std::vector<std::string> problems;
    } cases[] = {
        {"an empty folder",
         {},
         false,
         {"field 24 MissingFile 'DATA\\DEFAULT.DAT'", "field 25 MissingFile 'DATA\\GTA3.DAT'"}},
        {"other files only",
         {{"gta3.exe", "MZ"}, {"data/maps/x.ipl", "inst\n"}},
         false,
         {"field 24 MissingFile 'DATA\\DEFAULT.DAT'", "field 25 MissingFile 'DATA\\GTA3.DAT'"}},
        {"gta3.dat alone", {{"DATA/GTA3.DAT", "# nothing\n"}}, true, {"field 24 MissingFile 'DATA\\DEFAULT.DAT'"}},
        {"default.dat alone", {{"data/default.dat", ""}}, true, {"field 25 MissingFile 'DATA\\GTA3.DAT'"}},
    };
    for (const auto& c : cases) {
        FakeFileSystem fileSystem;
        put(fileSystem, c.files);
        const Reading reading = read(fileSystem, "game", kDefaultNames);
        EXPECT_EQ(reading.report.holdsDataFiles, c.holdsDataFiles) << c.name;
        EXPECT_EQ(reading.problems, c.problems) << c.name;
        EXPECT_EQ(reading.report.placed, PoolCounts()) << c.name;
    }
}

TEST(MapDataReader, ReadsObjectDatAtTheFirstIplDirectiveEvenWhenItsFileIsMissing) {
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\A.IDE\n"},
                     {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/gta3.dat", "IPL DATA\\NONE.IPL\nIPL DATA\\B.IPL\nIPL DATA\\B.IPL\n"},
                     {"data/object.dat", "crate\n"},
                     {"data/b.ipl", "inst\n1, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\nend\n"}});
    const Reading reading = read(fileSystem, "game", kDefaultNames);
    EXPECT_EQ(reading.report.placed, poolCounts(0, 0, 2));
    EXPECT_EQ(reading.filesRead, (std::vector<std::string>{"data/default.dat", "data/a.ide", "data/gta3.dat",
                                                           "data/object.dat", "data/b.ipl", "data/b.ipl"}));
    EXPECT_EQ(reading.problems, std::vector<std::string>{"data/gta3.dat:1 MissingFile 'DATA\\NONE.IPL'"});
}

TEST(MapDataReader, NamesEachFileThatCannotBeRead) {
    FakeFileSystem fileSystem;
    put(fileSystem, {{"data/default.dat", "IDE DATA\\A.IDE\n"},
                     {"data/a.ide", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/A.IDE", "objs\n1, crate, t, 1, 50, 0\nend\n"},
                     {"data/gta3.dat", "IPL ..\\outside.ipl\nIPL C:\\x.ipl\nIPL DATA\\B.IPL\n"},
                     {"data/b.ipl", "inst\n1, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"}});
    const Reading reading = read(fileSystem, "game", kDefaultNames);
    EXPECT_EQ(reading.problems, (std::vector<std::string>{"data/default.dat:1 AmbiguousName 'DATA\\A.IDE'",
                                                          "data/gta3.dat:1 MissingFile 'DATA\\OBJECT.DAT'",
                                                          "data/gta3.dat:1 PathOutsideFolder '..\\outside.ipl'",
                                                          "data/gta3.dat:2 PathOutsideFolder 'C:\\x.ipl'"}));
    EXPECT_EQ(reading.report.problems[0].path, "game/data/A.IDE");
    EXPECT_EQ(reading.report.placed, poolCounts(1, 0, 0));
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
                EXPECT_EQ(reading.report.placed, expected.report.placed);
                EXPECT_EQ(reading.problems, expected.problems);
                continue;
            }
            EXPECT_LE(reading.report.placed.total(), expected.report.placed.total());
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
                     {"data/object.dat", ""},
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
    const Reading reading = read(fileSystem, "game", kDefaultNames);
    ASSERT_LT(firstRead, ipl.size());
    EXPECT_EQ(reading.report.placed, poolCounts((firstRead - 5) / line.size(), 0, 0)) << "the lines of the first read";
    ASSERT_EQ(reading.problems, std::vector<std::string>{"data/gta3.dat:3 FileUnreadable 'DATA\\B.IPL'"});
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
    const Reading reading = read(fileSystem, "game", kDefaultNames);
    EXPECT_EQ(reading.report.problems.size(), DataProblems::kKept);
    EXPECT_GT(reading.report.problemsOmitted, 0u);
    EXPECT_EQ(reading.report.placed, PoolCounts());
}

TEST(MapDataReader, RefusesWhatIsNoRegularFile) {
    TempFolder folder;
    put(folder.path(), {{"data/default.dat", "IDE DATA\\MAPS\n"}, {"data/maps/x.ide", ""}});
    std::vector<std::string> expected = {"data/default.dat:1 NotARegularFile 'DATA\\MAPS'"};
#ifndef _WIN32
    // A pipe opens at once and refuses to be read: no wait for a writer.
    ASSERT_EQ(::mkfifo(folder.file("data/gta3.dat").c_str(), 0600), 0);
    expected.push_back("field 25 NotARegularFile 'DATA\\GTA3.DAT'");
#endif
    const Reading reading = read(platformFileSystem(), testing::utf8Path(folder.path()), kDefaultNames);
    EXPECT_EQ(reading.problems, expected);
    EXPECT_EQ(reading.report.problems[0].fileKind, FileKind::Folder);
#ifndef _WIN32
    EXPECT_EQ(reading.report.problems[1].fileKind, FileKind::Fifo);
#endif
    EXPECT_TRUE(reading.report.holdsDataFiles);
}

} // namespace
} // namespace quelltide
