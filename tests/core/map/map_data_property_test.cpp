// The reader against the game's own rules: every quirk of the table gives
// what was worked out by hand from the game's code, and random folders full
// of them give what a model of the game's load, written apart from the
// reader, gives: the five pools, every crash and every hazard.

#include <gtest/gtest.h>

#include <string>

#include "core/map/map_data_reader.h"
#include "tests/support/data_report.h"
#include "tests/support/game_model.h"
#include "tests/support/game_quirks.h"
#include "tests/support/random_game_folder.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::GameFolder;
using testing::GameLoad;

// What the reader's report of `data` gives against the model's load: the
// pools, and each list as far as the reader keeps it, with the number of the
// rest; the first difference, or none.
std::string differenceFromTheModel(const GameFolder& data, const MapDataReport& report, std::string_view prefix) {
    GameLoad read = testing::gameLoadOf(report, prefix);
    GameLoad model = testing::modelGameLoad(data);
    const auto listed = [](const char* name, const std::vector<testing::LoadEvent>& reader, std::uint64_t omitted,
                           std::vector<testing::LoadEvent> all) -> std::string {
        if (reader.size() + omitted != all.size())
            return std::string(name) + ": " + std::to_string(reader.size() + omitted) + " against " +
                   std::to_string(all.size());
        all.resize(reader.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            if (reader[i] != all[i])
                return std::string(name) + " " + std::to_string(i) + ": " + ::testing::PrintToString(reader[i]) +
                       " against " + ::testing::PrintToString(all[i]);
        return {};
    };
    if (const std::string crashes = listed("crashes", read.crashes, report.crashesOmitted, model.crashes);
        !crashes.empty())
        return crashes;
    if (const std::string hazards = listed("hazards", read.hazards, report.hazardsOmitted, model.hazards);
        !hazards.empty())
        return hazards;
    read.crashes = model.crashes = {};
    read.hazards = model.hazards = {};
    return read == model ? std::string()
                         : ::testing::PrintToString(read) + " against " + ::testing::PrintToString(model);
}

TEST(GameQuirks, EachGivesWhatTheGameDoes) {
    for (const testing::QuirkCase& quirk : testing::gameQuirkCases())
        EXPECT_EQ(testing::loadInMemory(quirk.folder), quirk.expected) << quirk.name;
}

TEST(RandomFolders, GiveWhatTheModelOfTheGameGives) {
    const struct {
        const char* name;
        testing::RandomFolderShape shape;
        std::uint32_t seeds;
    } shapes[] = {
        {"damaged", {}, 300},
        {"whole", {3, 16, 30, false, true, false, false}, 100},
        {"without collisions", {3, 16, 30, true, false, false, false}, 50},
        {"more treadables than the path finder holds", {2, 16, 30, true, true, true, false}, 10},
        {"more definitions than the stores hold", {2, 16, 30, true, true, false, true}, 10},
        {"tables of the images smaller than they hold", {3, 16, 30, true, true, false, false, true}, 100},
    };
    for (const auto& shape : shapes) {
        for (std::uint32_t seed = 0; seed < shape.seeds; ++seed) {
            const GameFolder data = testing::randomGameFolder(seed, shape.shape);
            EXPECT_EQ(differenceFromTheModel(data, testing::readInMemory(data), "game/"), "")
                << shape.name << ", seed " << seed;
        }
    }
}

TEST(RandomFolders, OnADiskThatMindsLetterCaseGiveWhatTheModelGives) {
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
        const GameFolder data = testing::randomGameFolder(seed);
        const testing::TempFolder folder;
        testing::writeTo(data, folder.path());
        const std::string path = testing::utf8Path(folder.path());
        const MapDataReport report = readMapData(platformFileSystem(), path, testing::inputsOf(data));
        EXPECT_EQ(differenceFromTheModel(data, report, platformFileSystem().childPath(path, "")), "")
            << "seed " << seed;
    }
}

} // namespace
} // namespace quelltide
