// What the data files beside the executable place, against its limits:
// check reports it, and set, reset and apply refuse a pool limit below it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/program.h"
#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"
#include "tests/cli/in_process.h"
#include "tests/support/data_tree.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::DataTree;
using testing::FakeFileSystem;
using testing::GameFile;
using testing::InProcessRun;
using testing::randomDataTree;
using testing::runInProcess;

// A known build whose name slots name the tree's level files and whose pool limits are `limits`.
GameFile executableFor(const DataTree& tree, const GameBuild& build, const std::map<int, std::int32_t>& limits) {
    GameFile executable = testing::makeSyntheticExecutable(build, 5);
    tree.nameIn(executable, build.layout);
    for (const auto& [number, limit] : limits)
        saveFieldText(executable, build.layout, fieldByNumber(number), std::to_string(limit));
    return executable;
}

// check --json over random game folders: the counts are those the generator
// decided line by line, and check fails exactly when a pool is too small.
TEST(CliMapCheck, CheckCountsWhatRandomDataPlacesAndFailsExactlyWhenAPoolIsTooSmall) {
    int tooSmall = 0;
    int checked = 0;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const DataTree tree =
            randomDataTree(seed, {static_cast<int>(seed % 3), 1 + static_cast<int>(seed % 4), 20, seed % 2 == 0});
        // The name slots must hold the level files' paths, which the generator may make longer.
        if (!tree.holdsDataFiles || tree.names.defaultDat.size() > fieldByNumber(kDefaultDatField).writeWidth ||
            tree.names.gta3Dat.size() >= fieldByNumber(kGta3DatField).writeWidth)
            continue;
        ++checked;
        // Each limit at, just below or well above what its pool receives.
        std::map<int, std::int32_t> limits;
        bool anyTooSmall = false;
        for (const MapPool& pool : kMapPools) {
            const auto placed = static_cast<std::int32_t>(tree.placed[pool.pool]);
            const std::int32_t choices[] = {std::max(placed, 1), placed - 1, placed + 1000};
            limits[pool.field] = std::max(choices[(seed + static_cast<std::uint32_t>(pool.field)) % 3], 1);
            anyTooSmall = anyTooSmall || limits[pool.field] < placed;
        }
        tooSmall += anyTooSmall;
        FakeFileSystem fileSystem;
        fileSystem.logCalls = false;
        tree.writeTo(fileSystem, "game");
        fileSystem.files["game/gta3.exe"] = executableFor(tree, kGameBuilds[seed % 2], limits);

        const InProcessRun report = runInProcess(fileSystem, {"check", "--json", "game"});
        EXPECT_EQ(report.status, anyTooSmall ? 1 : 0) << report.err;
        const nlohmann::json data = nlohmann::json::parse(report.out).at("data");
        ASSERT_EQ(data.at("pools").size(), kMapPools.size());
        for (std::size_t i = 0; i < kMapPools.size(); ++i) {
            const nlohmann::json& pool = data.at("pools")[i];
            const std::uint64_t placed = tree.placed[kMapPools[i].pool];
            EXPECT_EQ(pool.at("field"), kMapPools[i].field);
            EXPECT_EQ(pool.at("placed"), placed);
            EXPECT_EQ(pool.at("limit"), limits[kMapPools[i].field]);
            EXPECT_EQ(pool.at("fits"), placed <= static_cast<std::uint64_t>(limits[kMapPools[i].field]));
        }
        EXPECT_EQ(data.at("files").size(), tree.filesRead.size());
        ASSERT_EQ(data.at("filesHex").size(), data.at("files").size());
        for (std::size_t i = 0; i < data.at("files").size(); ++i)
            EXPECT_EQ(data.at("filesHex")[i], hexText(data.at("files")[i].get<std::string>())) << "the same path";
        EXPECT_EQ(data.at("problems").size(), tree.problems.size());
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(tooSmall, 50) << "the rounds try both";
}

class CliMapRefusal : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    // 6 buildings, 2 treadables (one model with path nodes) and 3 dynamic objects.
    void SetUp() override {
        const auto text = [](std::string_view content) { return GameFile(Bytes(content.begin(), content.end())); };
        fileSystem.files["game/data/default.dat"] = text("IDE DATA\\GENERIC.IDE\r\n");
        fileSystem.files["game/data/generic.ide"] = text(
            "objs\n1, house\n2, barrel\n3, bridge\nend\npath\nped, 3, bridge\n" + std::string(12 * 2, '#') + "\nend\n");
        fileSystem.files["game/data/object.dat"] = text("barrel 1 2 3\n");
        fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\MAPS\\TOWN.IPL\n");
        std::string town = "inst\n";
        const auto place = [&](int id, int times) {
            for (int i = 0; i < times; ++i)
                town += std::to_string(id) + ", m, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
        };
        place(1, 6);
        place(3, 2);
        place(2, 3);
        fileSystem.files["game/data/maps/town.ipl"] = text(town + "end\n");
        GameFile executable = testing::makeSyntheticExecutable(kGameBuilds[0], 6);
        for (const int number : {kDefaultDatField, kGta3DatField}) {
            const Field& field = fieldByNumber(number);
            saveFieldText(executable, kGameBuilds[0].layout, field, field.defaultText);
        }
        fileSystem.files["game/gta3.exe"] = executable;
    }
};

TEST_F(CliMapRefusal, APoolLimitBelowWhatTheDataPlacesIsRefusedNamingTheCountAndForceWritesIt) {
    const GameFile original = fileSystem.files["game/gta3.exe"];
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> problems;
    } cases[] = {
        {{"set", "game", "buildings=5"}, {"field 7 (buildings): 5 is below the 6 buildings your data places"}},
        {{"set", "game", "treadables=1", "dummys=2", "peds=1"},
         {"field 8 (treadables): 1 is below the 2 treadables your data places",
          "field 10 (dummys): 2 is below the 3 dummys your data places"}},
        // The level files that the name slots will name once written.
        {{"set", "game", "gta3.dat=DATA\\NONE.DAT", "buildings=5"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        fileSystem.files["game/gta3.exe"] = original;
        const InProcessRun careful = runInProcess(fileSystem, c.arguments);
        if (c.problems.empty()) {
            EXPECT_EQ(careful.status, 0) << careful.err;
            continue;
        }
        std::string refusal;
        for (const std::string& problem : c.problems)
            refusal += "quelltide-cli: game: " + problem + "\n";
        EXPECT_EQ(careful.status, 1);
        EXPECT_EQ(careful.err, refusal + "quelltide-cli: game: nothing written; --force writes anyway\n");
        EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);

        std::vector<std::string> forced = c.arguments;
        forced.insert(forced.begin() + 1, "--force");
        const InProcessRun written = runInProcess(fileSystem, forced);
        EXPECT_EQ(written.status, 0);
        EXPECT_NE(fileSystem.files["game/gta3.exe"], original);
    }
    // The limits that hold it are written; so are the defaults, which hold more.
    fileSystem.files["game/gta3.exe"] = original;
    EXPECT_EQ(runInProcess(fileSystem, {"set", "game", "buildings=6", "treadables=2", "dummys=3"}).status, 0);
    EXPECT_EQ(runInProcess(fileSystem, {"reset", "game", "limits"}).status, 0);
}

TEST_F(CliMapRefusal, CheckShowsWhatEachPoolReceivesAndItsLimit) {
    fileSystem.files["game/data/maps/town.ipl"] = [] {
        const std::string town = "inst\n1, m, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n99, m, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\nend\n";
        return GameFile(Bytes(town.begin(), town.end()));
    }();
    GameFile& executable = fileSystem.files["game/gta3.exe"];
    saveFieldText(executable, kGameBuilds[0].layout, fieldByNumber(7), "0");
    const InProcessRun checked = runInProcess(fileSystem, {"check", "game"});
    EXPECT_EQ(checked.status, 1);
    const std::string tail = "data: 5 files read, from DATA\\DEFAULT.DAT and DATA\\GTA3.DAT on\n"
                             "Buildings   placed 1  limit 0  too low: the game will crash while loading\n"
                             "Treadables  placed 0  limit 1,214  fits\n"
                             "Dummys      placed 0  limit 2,802  fits\n";
    ASSERT_GE(checked.out.size(), tail.size());
    EXPECT_EQ(checked.out.substr(checked.out.size() - tail.size()), tail);
    EXPECT_EQ(checked.err, "quelltide-cli: game: field 7 (buildings): 0 is below the 1 building your data places\n"
                           "quelltide-cli: game: game/data/maps/town.ipl:3: model id '99' is defined nowhere before "
                           "it; it places nothing\n");
}

TEST(CliMapCheck, AFolderWithoutDataFilesIsSaidInOneLineThatATerminalCanShow) {
    FakeFileSystem fileSystem;
    GameFile executable = testing::makeSyntheticExecutable(kGameBuilds[1], 4);
    const Layout layout = kGameBuilds[1].layout;
    saveFieldText(executable, layout, fieldByNumber(kDefaultDatField), "DATA\\\x1B[2J\n.DAT");
    saveFieldText(executable, layout, fieldByNumber(kGta3DatField), "M.DAT");
    fileSystem.files["game/gta3.exe"] = executable;
    const InProcessRun checked = runInProcess(fileSystem, {"check", "game"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    const std::string last = "data: no DATA\\\\x1B[2J\\x0A.DAT or M.DAT in this folder: the pools are not checked "
                             "against the map\n";
    ASSERT_GE(checked.out.size(), last.size());
    EXPECT_EQ(checked.out.substr(checked.out.size() - last.size()), last);
}

} // namespace
} // namespace quelltide
