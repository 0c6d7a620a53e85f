#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/game_model.h"
#include "tests/support/game_quirks.h"
#include "tests/support/random_game_folder.h"

namespace quelltide::testing {
namespace {

TEST(GameModel, GivesEveryQuirkCaseItsHandWorkedResult) {
    for (const QuirkCase& quirk : gameQuirkCases())
        EXPECT_EQ(modelGameLoad(quirk.folder), quirk.expected) << quirk.name;
}

// The shapes the generator is run in: the default, and each option that adds
// what the default leaves out.
std::vector<RandomFolderShape> everyShape() {
    RandomFolderShape undamaged, withoutCollisions, treadables, stores, tables;
    undamaged.damaged = false;
    withoutCollisions.collisions = false;
    treadables.overflowTreadables = true;
    treadables.damaged = false;
    stores.overflowStores = true;
    tables.overflowTables = true;
    return {RandomFolderShape{}, undamaged, withoutCollisions, treadables, stores, tables};
}

TEST(RandomGameFolder, IsTheSameForTheSameSeedAndShape) {
    for (const RandomFolderShape& shape : everyShape())
        for (std::uint32_t seed : {1u, 77u, 4000000000u}) {
            const GameFolder first = randomGameFolder(seed, shape), second = randomGameFolder(seed, shape);
            EXPECT_EQ(first.files, second.files) << "seed " << seed;
            EXPECT_EQ(first.defaultDat, second.defaultDat) << "seed " << seed;
            EXPECT_EQ(first.gta3Dat, second.gta3Dat) << "seed " << seed;
            EXPECT_NE(first.files, randomGameFolder(seed + 1, shape).files) << "seed " << seed;
        }
}

// Across 200 seeds of the default shape and a few of each other, every quirk
// the generator knows is written at least once, and the game meets every
// crash and hazard.
TEST(RandomGameFolder, HoldsEveryQuirkAndEveryCrashAndHazard) {
    std::set<std::string> quirks, causes;
    const std::vector<RandomFolderShape> shapes = everyShape();
    for (std::size_t s = 0; s < shapes.size(); ++s)
        for (std::uint32_t seed = 0; seed < (s == 0 ? 200u : 6u); ++seed) {
            const GameLoad load = modelGameLoad(randomGameFolder(seed, shapes[s], &quirks));
            for (const LoadEvent& event : load.crashes)
                causes.insert("crash " + event.cause + (event.slot ? " of a slot" : event.what ? " at no line" : ""));
            for (const LoadEvent& event : load.hazards)
                causes.insert("hazard " + event.cause);
        }
    for (const std::string& quirk : randomFolderQuirks())
        EXPECT_TRUE(quirks.count(quirk)) << "never written: " << quirk;
    for (const char* cause :
         {"crash missing-file", "crash missing-file of a slot", "crash missing-file at no line", "crash no-collision",
          "crash effect-model", "crash texture-store", "hazard model-id", "hazard outside-world", "hazard object-info",
          "hazard path-objects", "hazard model-store", "hazard name-length", "hazard image-count",
          "hazard extra-objects", "hazard streaming-table", "hazard cutscene-dir"})
        EXPECT_TRUE(causes.count(cause)) << "never met: " << cause;
}

// Undamaged, the generator keeps every placed model's box in place before
// its instances, and names no missing file: the load crashes nowhere.
TEST(RandomGameFolder, UndamagedLoadsWithoutACrash) {
    RandomFolderShape shape;
    shape.damaged = false;
    for (const bool collisions : {true, false}) {
        shape.collisions = collisions;
        for (std::uint32_t seed = 0; seed < 100; ++seed) {
            const GameLoad load = modelGameLoad(randomGameFolder(seed, shape));
            EXPECT_TRUE(load.holdsData) << "seed " << seed;
            EXPECT_TRUE(load.crashes.empty())
                << "seed " << seed << ", collisions " << collisions << ": " << ::testing::PrintToString(load);
        }
    }
}

TEST(GameModel, LoadsAVanillaSizedFolder) {
    std::size_t collisionBytes = 0;
    const GameFolder folder = randomGameFolder(2001, vanillaSizedShape());
    for (const auto& [path, bytes] : folder.files)
        if (path.size() > 4 && (path.substr(path.size() - 4) == ".col" || path.substr(path.size() - 4) == ".COL"))
            collisionBytes += bytes.size();
    EXPECT_GE(folder.files.size(), 35u);
    EXPECT_GE(collisionBytes / 120, 2000u) << "thousands of collision entries of about 100 bytes";

    const GameLoad load = modelGameLoad(folder);
    EXPECT_TRUE(load.crashes.empty()) << ::testing::PrintToString(load);
    const std::uint64_t placed = load.buildings + load.treadables + load.dummys;
    EXPECT_GE(placed, 13000u);
    EXPECT_LE(placed, 20000u);
    EXPECT_GE(load.ptrNodes, placed);
}

} // namespace
} // namespace quelltide::testing
