// fit: raises every pool limit below what the map places, with its margin,
// to that and writes nothing else; refuses where the map crashes the game,
// tells the hazards, and in a dry run writes nothing at all.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"
#include "core/map/map_data_reader.h"
#include "tests/cli/in_process.h"
#include "tests/cli/small_map.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::kBuild;
using testing::runInProcess;

class CliFit : public testing::SmallMapFolder {};

TEST_F(CliFit, RaisesExactlyTheLimitsBelowWhatTheMapPlacesWithItsMarginAndNothingElse) {
    const struct {
        std::vector<std::string> arguments;
        std::string out;
        std::map<int, std::int32_t> written;
    } cases[] = {
        {{"fit", "game"},
         "field 7 (buildings): 500 -> 660 (600 placed + 10 %)\nfield 10 (dummys): 5 -> 11 (10 placed + 10 %)\n",
         {{7, 660}, {10, 11}}},
        {{"fit", "--margin", "0", "game"},
         "field 7 (buildings): 500 -> 600 (600 placed + 0 %)\nfield 10 (dummys): 5 -> 10 (10 placed + 0 %)\n",
         {{7, 600}, {10, 10}}},
        // 1000 % more: 7,040 sector nodes, below 30,000; 440 entries, below 5,400, which no fit lowers.
        {{"fit", "game", "--margin=1000"},
         "field 7 (buildings): 500 -> 6600 (600 placed + 1000 %)\nfield 10 (dummys): 5 -> 110 (10 placed + 1000 %)\n",
         {{7, 6600}, {10, 110}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        fileSystem.files["game/gta3.exe"] = original;
        const testing::InProcessRun run = runInProcess(fileSystem, c.arguments);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(fileSystem.files["game/gta3.exe"], raised(c.written));
    }
}

TEST_F(CliFit, SaysSoWhenEveryPoolHasRoomWithTheMargin) {
    setLimits({{7, 660}, {10, 11}});
    const testing::InProcessRun run = runInProcess(fileSystem, {"fit", "game"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "nothing to raise: every pool has room for what the map places\n");
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
}

TEST_F(CliFit, RefusesForACrashUnlessForcedAndTellsHazards) {
    const auto text = [](std::string_view content) { return GameFile(Bytes(content.begin(), content.end())); };
    // A crash: a missing IPL file; a hazard: an instance past the world's edge.
    fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\A.IPL\nIPL DATA\\B.IPL\n");
    fileSystem.files["game/data/a.ipl"] = text("inst\n1, crate, 2020, 20, 0, 1, 1, 1, 0, 0, 0, 1\n");
    const std::string hazard = "quelltide-cli: game: hazard: data/a.ipl:2: its box reaches sectors 100 by 50; the "
                               "world has 0 to 99 each way, and the game writes outside it\n";
    const std::string crash =
        "crash, where the game stops loading: data/gta3.dat:2: DATA\\B.IPL cannot be opened; the game crashes while "
        "loading it";
    const testing::InProcessRun refused = runInProcess(fileSystem, {"fit", "game"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, hazard + "quelltide-cli: game: " + crash +
                               "\nquelltide-cli: game: the game crashes while loading this data (1 crash, listed "
                               "above)\nquelltide-cli: game: nothing written; --force writes anyway\n");
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);

    const testing::InProcessRun forced = runInProcess(fileSystem, {"fit", "--force", "game"});
    EXPECT_EQ(forced.status, 0);
    EXPECT_EQ(forced.out, "nothing to raise: every pool has room for what the map places\n");
    EXPECT_EQ(forced.err, hazard + "quelltide-cli: game: " + crash +
                              "\nquelltide-cli: game: the game crashes while loading this data (1 crash, listed "
                              "above)\nquelltide-cli: game: written anyway, as --force asks\n");
}

// The crashes that refuse fit are told as check tells them: grouped, or with --all every one.
TEST_F(CliFit, RefusesNamingTheCrashesGroupedOrEveryOneWithAll) {
    const auto text = [](std::string_view content) { return GameFile(Bytes(content.begin(), content.end())); };
    // A crate that the collision file no longer has, placed three times.
    fileSystem.files["game/data/a.col"] = text(testing::collisionEntry("barrel", {{-30, -30, -1}, {30, 30, 1}}));
    fileSystem.files["game/data/a.ipl"] = text("inst\n1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n"
                                               "2, barrel, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                                               "1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n"
                                               "1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n");
    const std::string crash = "data/a.ipl:2: model id 1 (crate) has no collision at all; the game crashes placing it";
    const std::string ending = "quelltide-cli: game: the game crashes while loading this data (3 crashes, listed "
                               "above)\nquelltide-cli: game: nothing written; --force writes anyway\n";
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"fit", "game"},
         "quelltide-cli: game: crash, where the game stops loading: " + crash +
             "\nquelltide-cli: game: crash: … and 2 more of this kind in data/a.ipl, lines 4–5\n" + ending},
        {{"fit", "--all", "game"},
         "quelltide-cli: game: crash: " + crash +
             "\nquelltide-cli: game: crash: data/a.ipl:4: model id 1 (crate) has no collision at all; the game "
             "crashes placing it\nquelltide-cli: game: crash: data/a.ipl:5: model id 1 (crate) has no collision at "
             "all; the game crashes placing it\n" +
             ending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const testing::InProcessRun refused = runInProcess(fileSystem, c.arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
    }
}

TEST_F(CliFit, InADryRunChecksAndPrintsAllButWritesNothing) {
    const testing::InProcessRun real = [&] {
        FakeFileSystem copy = fileSystem;
        return runInProcess(copy, {"fit", "game"});
    }();
    const testing::InProcessRun dry = runInProcess(fileSystem, {"fit", "game", "--dry-run"});
    EXPECT_EQ(dry.status, real.status);
    EXPECT_EQ(dry.out, real.out);
    EXPECT_EQ(dry.err, real.err + "quelltide-cli: nothing written (--dry-run)\n");
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
    EXPECT_EQ(fileSystem.openedForWriting, std::vector<std::string>());
}

TEST_F(CliFit, IsAFailureWithoutAMapOrWithAMarginOutOfItsRange) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"fit", "empty"},
         1,
         "quelltide-cli: empty: no DATA\\DEFAULT.DAT or DATA\\GTA3.DAT in this folder: no map to fit the pools to; "
         "nothing written\n"},
        {{"fit", "--margin", "1001", "game"},
         2,
         "quelltide-cli: --margin takes a whole percent from 0 to 1000, not '1001'\n"},
        {{"fit", "--margin=-1", "game"}, 2, "quelltide-cli: --margin takes a whole percent from 0 to 1000, not '-1'\n"},
        {{"fit", "game", "--margin"}, 2, "quelltide-cli: --margin takes a whole percent from 0 to 1000, not ''\n"},
        {{"set", "--margin=5", "game", "peds=5"}, 2, "quelltide-cli: set has no option '--margin=5'\n"},
    };
    GameFile executable = original;
    fileSystem.files["empty/gta3.exe"] = executable;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const testing::InProcessRun run = runInProcess(fileSystem, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);
    }
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
}

TEST_F(CliFit, RefusesANeedNoLimitHolds) {
    // Barrels 80,000 km wide: four million million million sectors each.
    const std::string col = testing::collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}}) +
                            testing::collisionEntry("barrel", {{-4e10f, -4e10f, -1}, {4e10f, 4e10f, 1}});
    fileSystem.files["game/data/a.col"] = GameFile(Bytes(col.begin(), col.end()));
    const testing::InProcessRun run = runInProcess(fileSystem, {"fit", "game"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("\nquelltide-cli: game: field 3 (ptrnode): the map places "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(", more than a limit holds (2,147,483,647); nothing written\n"), std::string::npos);
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
}

} // namespace
} // namespace quelltide
