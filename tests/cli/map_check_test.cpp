// What the data files beside the executable place, against its limits:
// check reports it, and set, reset and apply refuse a pool limit below it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/program.h"
#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"
#include "tests/cli/in_process.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_model.h"
#include "tests/support/random_game_folder.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::GameFolder;
using testing::GameLoad;
using testing::InProcessRun;
using testing::runInProcess;

// A known build whose name slots name the folder's level files and whose pool limits are `limits`.
GameFile executableFor(const GameFolder& data, const GameBuild& build, const std::map<int, std::int32_t>& limits) {
    GameFile executable = testing::makeSyntheticExecutable(build, 5);
    saveFieldText(executable, build.layout, fieldByNumber(kDefaultDatField), data.defaultDat);
    saveFieldText(executable, build.layout, fieldByNumber(kGta3DatField), data.gta3Dat);
    // The map goes from field number to limit, and each limit is written as decimal text through
    // the same call as the names.
    for (const auto& [number, limit] : limits)
        saveFieldText(executable, build.layout, fieldByNumber(number), std::to_string(limit));
    return executable;
}

// Gives the model's count for one pool, so that the tests can walk kMapPools and compare by
// position. Dummys leaves the switch for the final return, which gives every path a value without
// a default label that would hide a new Pool from the compiler's warnings.
std::uint64_t placedIn(const GameLoad& load, Pool pool) {
    switch (pool) {
    case Pool::PtrNode: return load.ptrNodes;
    case Pool::EntryInfoNode: return load.entryInfoNodes;
    case Pool::Buildings: return load.buildings;
    case Pool::Treadables: return load.treadables;
    case Pool::Dummys: break;
    }
    return load.dummys;
}

// A crash or hazard of check's JSON in the tests' terms.
testing::LoadEvent eventOf(const nlohmann::json& event, std::string_view folderPrefix) {
    // Starts with the cause alone. An event without a file is known by its name slot instead, so
    // exactly one of slot and file gets filled. The prefix is cut by length, not compared: with
    // "game/", the path "game/data/gta3.dat" becomes "data/gta3.dat", as the model spells it.
    testing::LoadEvent spelled{event.at("cause"), std::nullopt, std::nullopt, std::nullopt};
    if (event.at("file").is_null())
        spelled.slot = event.at("slot").get<int>();
    else
        spelled.file = event.at("file").get<std::string>().substr(folderPrefix.size());
    if (!event.at("line").is_null()) spelled.line = event.at("line").get<std::uint64_t>();
    return spelled;
}

// check --json over random game folders full of the game's quirks: the pools,
// crashes and hazards are those a model of the game's load gives, written
// apart from the program's reader, and check fails exactly when a pool is too
// small or a crash certain.
TEST(CliMapCheck, CheckCountsWhatAModelOfTheGameGivesAndFailsExactlyWhenAPoolIsTooSmallOrACrashCertain) {
    int failed = 0;
    int checked = 0;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing::RandomFolderShape shape;
        // The choices hang on different divisors of the seed (3 and 7 here, 4 and 2 below), so the
        // rounds mix them. Seed 0, for one, is damaged, has no collisions and aims a limit below
        // the first pool's count.
        shape.damaged = seed % 3 == 0;
        shape.collisions = seed % 7 != 0;
        const GameFolder data = testing::randomGameFolder(seed, shape);
        const GameLoad model = testing::modelGameLoad(data);
        // The name slots must hold the level files' names.
        if (!model.holdsData || data.defaultDat.size() > fieldByNumber(kDefaultDatField).writeWidth ||
            data.gta3Dat.size() > fieldByNumber(kGta3DatField).writeWidth)
            continue;
        // Counted only after the skip above, so the bounds at the end of the test speak of rounds
        // that really ran.
        ++checked;
        // Each limit at or well above what its pool receives, and in every
        // fourth round one of them just below.
        std::map<int, std::int32_t> limits;
        bool anyTooSmall = false;
        for (std::size_t i = 0; i < kMapPools.size(); ++i) {
            const auto placed = static_cast<std::int32_t>(placedIn(model, kMapPools[i].pool));
            // Every fourth seed aims at one pool, and seed / 4 moves the aim along: seeds 0, 4 and
            // 8 take the pools at index 0, 1 and 2.
            const bool below = seed % 4 == 0 && seed / 4 % kMapPools.size() == i;
            // For a pool that receives 7, the aimed limit is 6, an odd seed gives exactly 7 and
            // any other even case 1,007. The floor of 1 means that a pool receiving 0 or 1 cannot
            // get a limit below its count, which is why the next lines compare the real limit
            // instead of trusting the flag.
            const std::int32_t limit = std::max(below ? placed - 1 : seed % 2 ? placed : placed + 1000, 1);
            limits[kMapPools[i].field] = limit;
            anyTooSmall = anyTooSmall || limit < placed;
        }
        // Hazards are left out on purpose of this sum: they are compared below but must not change
        // the exit status.
        const bool fails = anyTooSmall || !model.crashes.empty();
        failed += fails;
        FakeFileSystem fileSystem;
        fileSystem.logCalls = false;
        testing::writeTo(data, fileSystem, "game");
        fileSystem.files["game/gta3.exe"] = executableFor(data, kGameBuilds[seed % 2], limits);

        const InProcessRun report = runInProcess(fileSystem, {"check", "--json", "game"});
        EXPECT_EQ(report.status, fails ? 1 : 0) << report.err;
        const nlohmann::json json = nlohmann::json::parse(report.out).at("data");
        // Stops the test here on a different length, since the loop reads the reported pools by
        // index and expects them in the order of kMapPools.
        ASSERT_EQ(json.at("pools").size(), kMapPools.size());
        for (std::size_t i = 0; i < kMapPools.size(); ++i) {
            const nlohmann::json& pool = json.at("pools")[i];
            const std::uint64_t placed = placedIn(model, kMapPools[i].pool);
            EXPECT_EQ(pool.at("field"), kMapPools[i].field);
            EXPECT_EQ(pool.at("placed"), placed);
            EXPECT_EQ(pool.at("limit"), limits[kMapPools[i].field]);
            // A limit equal to the count still fits. The cast keeps the value, because no limit
            // here is below 1.
            EXPECT_EQ(pool.at("fits"), placed <= static_cast<std::uint64_t>(limits[kMapPools[i].field]));
        }
        for (const auto& [list, events] : {std::pair{"crashes", &model.crashes}, {"hazards", &model.hazards}}) {
            std::vector<testing::LoadEvent> reported;
            for (const nlohmann::json& event : json.at(list))
                reported.push_back(eventOf(event, "game/"));
            // Compares whole vectors, so the order of the events counts as well as their content.
            EXPECT_EQ(reported, *events) << list;
        }
        EXPECT_EQ(json.at("moreCrashes"), 0);
        EXPECT_EQ(json.at("moreHazards"), 0);
        ASSERT_EQ(json.at("filesHex").size(), json.at("files").size());
        for (std::size_t i = 0; i < json.at("files").size(); ++i)
            EXPECT_EQ(json.at("filesHex")[i], hexText(json.at("files")[i].get<std::string>())) << "the same path";
    }
    EXPECT_GT(checked, 100);
    // With these two bounds more than 30 rounds must fail and more than 30 must pass. Without them
    // a change to the random folders could leave only one outcome, and the test would still pass
    // while proving half as much.
    EXPECT_GT(failed, 30) << "the rounds try both";
    EXPECT_LT(failed, checked - 30) << "the rounds try both";
}

// Sets up a small folder with known counts, which each test then runs as it is or changes in one
// place. The expected messages below quote these counts, so a change to the map here changes them
// too.
class CliMapRefusal : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    // 6 buildings, 2 treadables (one model with path nodes) and 3 dynamic
    // objects, each in one sector.
    void SetUp() override {
        const auto text = [](std::string_view content) { return GameFile(Bytes(content.begin(), content.end())); };
        // The level files spell paths in upper case with backslashes, while the files are stored
        // under lower-case names with slashes. The program has to match the two before it can
        // count anything.
        fileSystem.files["game/data/default.dat"] = text("IDE DATA\\GENERIC.IDE\r\nCOLFILE 0 DATA\\GENERIC.COL\r\n");
        std::string path;
        for (int i = 0; i < 12; ++i)
            path += "1, 0, 0, 0, 0, 0, 1, 1, 1\n";
        fileSystem.files["game/data/generic.ide"] =
            text("objs\n1, house, t, 1, 50, 0\n2, barrel, t, 1, 50, 0\n3, bridge, t, 1, 50, 0\nend\npath\nped, 3, "
                 "bridge\n" +
                 path + "end\n");
        // Reaches one unit each way. Around (20, 20), where the objects are placed, it spans 19 to
        // 21 and stays inside one sector; around (0, 0) it would straddle a sector edge both ways.
        const game::Box box{{-1, -1, -1}, {1, 1, 1}};
        fileSystem.files["game/data/generic.col"] =
            text(testing::collisionEntry("house", box) + testing::collisionEntry("barrel", box) +
                 testing::collisionEntry("bridge", box));
        // The barrel is listed here and the house is not, which is what makes placed barrels
        // dynamic objects and placed houses buildings.
        fileSystem.files["game/data/object.dat"] = text("barrel 1 2 3\n*\n");
        fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\MAPS\\TOWN.IPL\n");
        std::string town = "inst\n";
        const auto place = [&](int id, int times) {
            for (int i = 0; i < times; ++i)
                town += std::to_string(id) + ", m, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
        };
        // Six houses, two bridges and three barrels, each in one sector, come to 6 + 2 + 3 = 11
        // sector nodes. Only the three barrels need an EntryInfoNode. These are the 11 and 3 in
        // the refusals below.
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
    // Each case holds a command and the complaints it must raise, in order. An empty list means
    // that set must succeed. In the second case peds=1 raises none, since the map data gives no
    // count for that field.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> problems;
    } cases[] = {
        {{"set", "game", "buildings=5"}, {"field 7 (buildings): 5 is below the 6 buildings your data places"}},
        {{"set", "game", "treadables=1", "dummys=2", "peds=1"},
         {"field 8 (treadables): 1 is below the 2 treadables your data places",
          "field 10 (dummys): 2 is below the 3 dummys your data places"}},
        {{"set", "game", "ptrnode=10", "entryinfonode=2"},
         {"field 3 (ptrnode): 10 is below the 11 sector nodes (PtrNode) your data places",
          "field 4 (entryinfonode): 2 is below the 3 dynamic objects' sector entries (EntryInfoNode) your data "
          "places"}},
        // The level files that the name slots will name once written.
        {{"set", "game", "gta3.dat=DATA\\NONE.DAT", "buildings=5"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // The forced run of the case before has written to the file, so each case starts again
        // from the untouched copy.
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
        // A refusal covers the whole command: not even a value without a complaint, such as
        // peds=1, reaches the file.
        EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);

        std::vector<std::string> forced = c.arguments;
        // Puts the option right after the command word, giving "set --force game buildings=5".
        forced.insert(forced.begin() + 1, "--force");
        const InProcessRun written = runInProcess(fileSystem, forced);
        EXPECT_EQ(written.status, 0);
        EXPECT_NE(fileSystem.files["game/gta3.exe"], original);
    }
    // The limits that hold it are written; so are the defaults, which hold more.
    fileSystem.files["game/gta3.exe"] = original;
    // These limits equal the counts exactly, the smallest values that are accepted without
    // --force.
    EXPECT_EQ(runInProcess(fileSystem, {"set", "game", "buildings=6", "treadables=2", "dummys=3"}).status, 0);
    EXPECT_EQ(runInProcess(fileSystem, {"reset", "game", "limits"}).status, 0);
}

TEST_F(CliMapRefusal, CheckShowsWhatEachPoolReceivesAndItsLimit) {
    fileSystem.files["game/data/maps/town.ipl"] = [] {
        const std::string town = "inst\n1, m, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n99, m, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\nend\n";
        return GameFile(Bytes(town.begin(), town.end()));
    }();
    // The house at (0, 0) covers four sectors.
    GameFile& executable = fileSystem.files["game/gta3.exe"];
    saveFieldText(executable, kGameBuilds[0].layout, fieldByNumber(7), "0");
    const InProcessRun checked = runInProcess(fileSystem, {"check", "game"});
    EXPECT_EQ(checked.status, 1);
    const std::string tail = "data: 6 files read, from DATA\\DEFAULT.DAT and DATA\\GTA3.DAT on\n"
                             "PtrNode        placed 4  limit 30,000  fits\n"
                             "EntryInfoNode  placed 0  limit 5,400  fits\n"
                             "Buildings      placed 1  limit 0  too low: the game will crash while loading\n"
                             "Treadables     placed 0  limit 1,214  fits\n"
                             "Dummys         placed 0  limit 2,802  fits\n"
                             "verdict: the game will crash while loading: a pool limit is below what the map places "
                             "(field 7 (buildings)); fit raises it, 10 % to spare\n";
    ASSERT_GE(checked.out.size(), tail.size());
    EXPECT_EQ(checked.out.substr(checked.out.size() - tail.size()), tail);
    EXPECT_NE(checked.out.find("\n 7  Buildings Limit        0 is below 1; a pool needs at least one slot; 0 is "
                               "below the 1 building your data places\nfields: the other 8 pool limits "),
              std::string::npos)
        << checked.out;
    EXPECT_EQ(checked.err, "quelltide-cli: game: field 7 (buildings): 0 is below the 1 building your data places\n"
                           "quelltide-cli: game: data/maps/town.ipl:3: model id '99' is defined nowhere before it; it "
                           "places nothing\n");
}

TEST_F(CliMapRefusal, CheckListsEachCrashAndHazardAndFailsForACrashOnly) {
    const auto text = [](std::string_view content) { return GameFile(Bytes(content.begin(), content.end())); };
    fileSystem.files["game/data/maps/far.ipl"] = text("inst\n6000, m, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                                                      "1, m, 3020, 20, 0, 1, 1, 1, 0, 0, 0, 1\n");
    fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\MAPS\\TOWN.IPL\nIPL DATA\\MAPS\\FAR.IPL\n");
    const InProcessRun hazards = runInProcess(fileSystem, {"check", "game"});
    EXPECT_EQ(hazards.status, 0) << hazards.err;
    const std::string hazardLines =
        "hazard: data/maps/far.ipl:2: model id 6,000 lies outside the game's 0 to 5,499; the game writes past its "
        "model table\n"
        "hazard: data/maps/far.ipl:3: its box reaches sectors 125 by 50; the world has 0 to 99 each way, and the "
        "game writes outside it\n"
        "verdict: the map fits: the tightest pool is Treadables, 2 placed of 1,214 (1,212 to spare)\n";
    ASSERT_GE(hazards.out.size(), hazardLines.size());
    EXPECT_EQ(hazards.out.substr(hazards.out.size() - hazardLines.size()), hazardLines);

    fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\MAPS\\TOWN.IPL\nIPL DATA\\MAPS\\GONE.IPL\n");
    const InProcessRun crash = runInProcess(fileSystem, {"check", "game"});
    EXPECT_EQ(crash.status, 1);
    const std::string crashLine =
        "crash, where the game stops loading: data/gta3.dat:2: DATA\\MAPS\\GONE.IPL cannot be opened; the game "
        "crashes while loading it\n"
        "verdict: the game will crash while loading: first at data/gta3.dat:2, on a file that cannot be opened; no "
        "limit mends a crash: mend the data, then check again\n";
    ASSERT_GE(crash.out.size(), crashLine.size());
    EXPECT_EQ(crash.out.substr(crash.out.size() - crashLine.size()), crashLine);
    EXPECT_EQ(crash.err, "quelltide-cli: game: the game crashes while loading this data (1 crash, listed above)\n");
    // set does not look at crashes: it writes what holds the pools.
    EXPECT_EQ(runInProcess(fileSystem, {"set", "game", "buildings=6"}).status, 0);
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
                             "against the map\nverdict: no map data to check beside this executable\n";
    ASSERT_GE(checked.out.size(), last.size());
    EXPECT_EQ(checked.out.substr(checked.out.size() - last.size()), last);
}

} // namespace
} // namespace quelltide
