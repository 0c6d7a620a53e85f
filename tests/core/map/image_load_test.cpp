// What the game's start takes from its images and anim\cuts.dir, on small
// folders whose results are worked out by hand from the game's rules: the
// texture store and its slots' numbers, the extra objects, the cutscene
// directory, the streaming table, the order of the directories, and what a
// modder looks for in them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/map/map_data_reader.h"
#include "core/platform/file_system.h"
#include "tests/support/data_report.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quelltide {
namespace {

using testing::directoryEntry;
using testing::directoryOf;
using testing::GameFolder;
using testing::GameLoad;
using Events = std::vector<testing::LoadEvent>;
using Problems = std::vector<std::string>;

constexpr std::uint64_t kOwn = 8; // the game's own dictionaries

// Met at start-up, outside any file: named as the game names what it is about.
testing::LoadEvent atStartUp(const char* cause, const char* what) {
    return {cause, std::nullopt, std::nullopt, std::nullopt, what};
}

// Met at a directory's entry, by its number.
testing::LoadEvent atEntry(const char* cause, const char* directory, std::uint64_t entry) {
    return {cause, directory, entry, std::nullopt};
}

// GTA3.DAT names A.IDE and A.IPL: box and crate, both of dictionary "boxes",
// and `ipl` placing them (nothing by default). The game's image holds `models`.
GameFolder folder(const std::string& models, const std::string& ipl = "") {
    GameFolder data;
    data.defaultDat = testing::kDefaultLevelFiles.defaultDat;
    data.gta3Dat = testing::kDefaultLevelFiles.gta3Dat;
    data.files = testing::kGameOwnFiles;
    data.files["data/default.dat"] = "";
    data.files["data/gta3.dat"] = "IDE DATA\\A.IDE\nIPL DATA\\A.IPL\n";
    data.files["data/a.ide"] = "objs\n1, box, boxes, 1, 50, 0\n2, crate, boxes, 1, 50, 0\nend\n";
    data.files["data/a.ipl"] = "inst\n" + ipl + "end\n";
    data.files["data/object.dat"] = "*\n";
    data.files["models/gta3.dir"] = models;
    return data;
}

const std::string kBoxes = directoryOf({"box.dff", "crate.dff", "boxes.txd"});

struct Reading {
    GameLoad load;
    Problems problems;
};

Reading read(const GameFolder& data) {
    const MapDataReport report = testing::readInMemory(data);
    Reading reading{testing::gameLoadOf(report, "game/"), {}};
    for (const DataProblem& problem : report.problems)
        reading.problems.push_back(testing::describe(problem, "game/"));
    return reading;
}

// The load of a folder whose data places nothing.
GameLoad counts(std::uint64_t txdSlots, std::uint64_t extraObjects = 0, std::uint64_t cutscenes = 0) {
    GameLoad load;
    load.holdsData = true;
    load.txdSlots = txdSlots;
    load.extraObjects = extraObjects;
    load.cutscenes = cutscenes;
    return load;
}

TEST(ImageLoad, FillsTheTextureStoreWithTheGamesOwnAndEveryNameOnce) {
    const struct {
        const char* name;
        std::string ide; // A.IDE, or the usual one
        std::string models;
        std::uint64_t txdSlots;
    } cases[] = {
        {"one dictionary that two models and the image name", "", kBoxes, kOwn + 1},
        {"a dictionary the image holds and no model names", "", kBoxes + directoryEntry("extra.txd"), kOwn + 2},
        {"letter case changes no name", "objs\n1, box, BOXES, 1, 50, 0\n2, crate, Boxes, 1, 50, 0\nend\n",
         directoryOf({"box.dff", "crate.dff", "bOxEs.TXD"}), kOwn + 1},
        {"dictionaries of the game's own", "objs\n1, box, generic, 1, 50, 0\n2, crate, PARTICLE, 1, 50, 0\nend\n",
         directoryOf({"box.dff", "crate.dff", "hud.txd"}), kOwn},
        {"every kind of definition",
         "objs\n1, box, a, 1, 50, 0\nend\ntobj\n2, crate, b, 1, 50, 0, 5, 20\nend\nhier\n3, door, c\nend\n"
         "cars\n4, taxi, d, car, TAXI, TAXI, normal, 10, 0, 0, 250, 0.7\nend\n"
         "peds\n199, cop, e, COP, STAT_COP, man, 0\nend\n",
         kBoxes, kOwn + 5 + 1},
        {"an id outside the table names its dictionary", "objs\n6000, far, far, 1, 50, 0\nend\n", "", kOwn + 1},
        {"a 2dfx line names none", "2dfx\n1, 0, 0, 0, 0, 0, 0, 0, 1\nend\n", "", kOwn},
        {"a line too short for a definition names none", "objs\n1, box, boxes\nend\n", "", kOwn},
        {"other spellings are no dictionaries", "", directoryOf({"x.Txd", "y.txdx", "z.txd.bak"}), kOwn + 1},
    };
    for (const auto& c : cases) {
        GameFolder data = folder(c.models);
        if (!c.ide.empty()) data.files["data/a.ide"] = c.ide;
        EXPECT_EQ(read(data).load.txdSlots, c.txdSlots) << c.name;
    }
}

TEST(ImageLoad, CrashesEachTimeANewNameFindsTheStoreFull) {
    // Nine slots: the game's eight and boxes, the pool's last, number 0.
    GameFolder data = folder(kBoxes + directoryEntry("late.txd"));
    data.files["data/a.ide"] =
        "objs\n1, box, boxes, 1, 50, 0\n2, crate, more, 1, 50, 0\n3, cone, more, 1, 50, 0\nend\n";
    data.txdStoreSize = 9;
    Reading reading = read(data);
    GameLoad expected = counts(kOwn + 3);
    expected.crashes = {{"texture-store", "data/a.ide", 3, std::nullopt},
                        {"texture-store", "data/a.ide", 4, std::nullopt},
                        atEntry("texture-store", "models/gta3.dir", 4)};
    EXPECT_EQ(reading.load, expected) << "a name past the store is asked for again, and counted once";

    // A store smaller than the game's own: its sixth, seventh and eighth at
    // start-up, and generic again for each of the game's 8 own models, then
    // boxes, more twice, boxes.txd and late.txd.
    data.txdStoreSize = 5;
    reading = read(data);
    EXPECT_EQ(reading.load.txdSlots, kOwn + 3);
    ASSERT_EQ(reading.load.crashes.size(), 3u + 8u + 5u);
    EXPECT_EQ(reading.load.crashes[0], atStartUp("texture-store", "menu"));
    EXPECT_EQ(reading.load.crashes[2], atStartUp("texture-store", "particle"));
    for (std::size_t model = 3; model < 3 + 8; ++model)
        EXPECT_EQ(reading.load.crashes[model], atStartUp("texture-store", "generic")) << model;
    EXPECT_EQ(reading.load.crashes[11], (testing::LoadEvent{"texture-store", "data/a.ide", 2, std::nullopt}));
}

TEST(ImageLoad, WritesPastTheStreamingTableForASlotNumberedFrom850) {
    // The game's 8 and d1 to d842 fill slots 1 to 850: in a store of 1,000
    // the last is number 850, past the table; in one of 850 it is number 0.
    std::string models;
    for (int i = 1; i <= 842; ++i)
        models += directoryEntry("d" + std::to_string(i) + ".txd");
    GameFolder data = folder(models);
    data.files["data/a.ide"] = "";
    data.txdStoreSize = 1000;
    EXPECT_EQ(read(data).load.hazards, (Events{atEntry("streaming-table", "models/gta3.dir", 842)}));
    data.txdStoreSize = 850;
    EXPECT_EQ(read(data).load.hazards, Events());
    EXPECT_EQ(read(data).load.txdSlots, 850u);

    // An entry of size 0 leaves the slot without one: the next is written too,
    // and the one after it is an entry given before.
    data.txdStoreSize = 1000;
    std::string twice = models + directoryEntry("d842.txd") + directoryEntry("d842.txd");
    twice[841 * 32 + 4] = '\0';
    data.files["models/gta3.dir"] = twice;
    const Reading reading = read(data);
    EXPECT_EQ(reading.load.hazards, (Events{atEntry("streaming-table", "models/gta3.dir", 842),
                                            atEntry("streaming-table", "models/gta3.dir", 843)}));
    EXPECT_EQ(reading.problems, Problems{"models/gta3.dir EntryGivenBefore 'd842.txd' 844"});
}

TEST(ImageLoad, PutsEveryModelFileNoModelTakesIntoTheExtraObjects) {
    // Ghost twice in two spellings, and lamp: three; Dff and dffx are no model files.
    GameFolder data = folder(kBoxes + directoryOf({"ghost.dff", "GHOST.DFF", "box.Dff", "crate.dffx", "lamp.dff"}));
    data.extraObjectsSize = 2;
    GameLoad expected = counts(kOwn + 1, 3);
    expected.hazards = {atEntry("extra-objects", "models/gta3.dir", 8)};
    const Reading reading = read(data);
    EXPECT_EQ(reading.load, expected);
    EXPECT_EQ(reading.problems, Problems());
}

TEST(ImageLoad, CountsEveryEntryOfTheCutsceneDirectory) {
    GameFolder data = folder(kBoxes);
    // Three entries and a short one: four.
    data.files["anim/cuts.dir"] = directoryOf({"intro.ifp", "intro.dat", "outro.ifp"}) + std::string(10, 'x');
    data.cutsceneDirectorySize = 2;
    GameLoad expected = counts(kOwn + 1, 0, 4);
    expected.hazards = {atEntry("cutscene-dir", "anim/cuts.dir", 3), atEntry("cutscene-dir", "anim/cuts.dir", 4)};
    EXPECT_EQ(read(data).load, expected);
}

TEST(ImageLoad, ReadsTheDirectoriesFromTheLastImageAddedToTheFirst) {
    GameFolder data = folder(kBoxes);
    data.files["data/gta3.dat"] = "IDE DATA\\A.IDE\nCDIMAGE MODELS\\MOD.IMG\n";
    data.files["models/mod.img"] = "";
    data.files["models/mod.dir"] = directoryOf({"box.dff", "boxes.txd"});
    // mod.dir gives box and boxes first: the game's image's own are entries given before.
    const Reading reading = read(data);
    EXPECT_EQ(reading.load.txdSlots, kOwn + 1);
    EXPECT_EQ(reading.problems, (Problems{"models/gta3.dir EntryGivenBefore 'box.dff' 1",
                                          "models/gta3.dir EntryGivenBefore 'boxes.txd' 3"}));
    EXPECT_EQ(testing::readInMemory(data).problems.at(0).path, "game/models/mod.dir") << "the entry the game keeps";

    // An entry of size 0 gives nothing: the next image's is taken.
    data.files["models/mod.dir"] = directoryEntry("box.dff", 0) + directoryEntry("boxes.txd", 0);
    EXPECT_EQ(read(data).problems, Problems());
}

TEST(ImageLoad, ReadsTheTextureImagesDirectoryFirstWhenItsFileIsThere) {
    GameFolder data = folder(kBoxes);
    data.files["models/txd.dir"] = directoryOf({"boxes.txd", "old.txd"});
    // Without models\txd.img the game adds no texture image.
    EXPECT_EQ(read(data).load.txdSlots, kOwn + 1);
    EXPECT_EQ(read(data).problems, Problems());

    data.files["models/txd.img"] = "";
    const Reading reading = read(data);
    EXPECT_EQ(reading.load.txdSlots, kOwn + 2);
    EXPECT_EQ(reading.problems,
              (Problems{"models/gta3.dir EntryGivenBefore 'boxes.txd' 3", "models/txd.dir StaleTextureImage 'old' 2"}));

    data.files.erase("models/txd.dir");
    EXPECT_EQ(read(data).load.crashes, Events{atStartUp("missing-file", "MODELS\\TXD.DIR")});
}

TEST(ImageLoad, CrashesAtADirectoryTheGameCannotOpen) {
    const struct {
        const char* name;
        std::string gta3Dat; // after IDE DATA\A.IDE
        std::vector<std::string> missing;
        Events crashes;
        Problems problems;
    } cases[] = {
        {"anim\\cuts.dir", "", {"anim/cuts.dir"}, {atStartUp("missing-file", "ANIM\\CUTS.DIR")}, {}},
        {"models\\gta3.dir",
         "",
         {"models/gta3.dir"},
         {atStartUp("missing-file", "MODELS\\GTA3.DIR")},
         {"data/a.ide:2 DictionaryWithoutFile 'boxes'"}},
        {"a CDIMAGE's directory",
         "CDIMAGE MODELS\\MOD.IMG\n",
         {},
         {{"missing-file", "data/gta3.dat", 2, std::nullopt}},
         {"data/gta3.dat:2 ImageMissing 'MODELS\\MOD.IMG'"}},
        {"an image's path without a dot",
         "CDIMAGE MODELS\\MOD\n",
         {},
         {{"missing-file", "data/gta3.dat", 2, std::nullopt}},
         {"data/gta3.dat:2 ImageMissing 'MODELS\\MOD'"}},
        {"an image's extension of two bytes and a blank",
         "CDIMAGE MODELS\\MOD.I\n",
         {},
         {},
         {"data/gta3.dat:2 ImageMissing 'MODELS\\MOD.I'", "data/gta3.dat:2 ImageExtensionShort 'MODELS\\MOD.I'"}},
        {"the game's image missing, its directory there",
         "",
         {"models/gta3.img"},
         {},
         {"start-up ImageMissing 'MODELS\\GTA3.IMG'"}},
    };
    for (const auto& c : cases) {
        GameFolder data = folder(kBoxes);
        data.files["data/gta3.dat"] = "IDE DATA\\A.IDE\n" + c.gta3Dat;
        for (const std::string& file : c.missing)
            data.files.erase(file);
        const Reading reading = read(data);
        EXPECT_EQ(reading.load.crashes, c.crashes) << c.name;
        EXPECT_EQ(reading.problems, c.problems) << c.name;
    }
}

TEST(ImageLoad, WritesPastTheImagesTableAndTheNamesBuffers) {
    GameFolder data = folder("");
    data.files["data/gta3.dat"] = "";
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "m" + std::to_string(i);
        data.files["data/gta3.dat"] += "CDIMAGE models\\" + name + ".img\n";
        data.files["models/" + name + ".img"] = "";
        data.files["models/" + name + ".dir"] = "";
    }
    // The game's image and these 8: the 9th on line 8.
    EXPECT_EQ(read(data).load.hazards, (Events{{"image-count", "data/gta3.dat", 8, std::nullopt}}));
    // With the texture image, the 10th.
    data.files["models/txd.img"] = "";
    data.files["models/txd.dir"] = "";
    EXPECT_EQ(read(data).load.hazards,
              (Events{{"image-count", "data/gta3.dat", 8, std::nullopt}, atStartUp("image-count", "MODELS\\TXD.IMG")}));

    // A path of 63 bytes and the blank its line feed became; a dictionary's name of 20 bytes.
    const std::string longName(52, 'a');
    data = folder(kBoxes);
    data.files["data/gta3.dat"] = "IDE DATA\\A.IDE\nCDIMAGE models\\" + longName + ".img\n";
    data.files["models/" + longName + ".img"] = "";
    data.files["models/" + longName + ".dir"] = "";
    data.files["data/a.ide"] =
        "objs\n1, box, abcdefghijklmnopqrs, 1, 50, 0\n2, crate, abcdefghijklmnopqrst, 1, 50, 0\nend\n";
    EXPECT_EQ(read(data).load.hazards, (Events{{"name-length", "data/a.ide", 3, std::nullopt},
                                               {"name-length", "data/gta3.dat", 2, std::nullopt}}));
}

TEST(ImageLoad, TellsWhatNoImageHolds) {
    const std::string ipl = "1, box, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n2, crate, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n"
                            "1, box, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
    GameFolder data = folder(directoryOf({"crate.dff"}), ipl);
    data.files["data/a.ide"] = "objs\n1, box, boxes, 1, 50, 0\n2, crate, boxes, 1, 50, 0\n3, cone, cones, 1, 50, "
                               "0\n4, sign, generic, 1, 50, 0\nend\n";
    // Box is placed (and told once), cone is not; boxes and cones are named, generic is the game's.
    EXPECT_EQ(read(data).problems,
              (Problems{"data/a.ipl:2 ModelWithoutFile 'box' 1", "data/a.ide:2 DictionaryWithoutFile 'boxes'",
                        "data/a.ide:4 DictionaryWithoutFile 'cones'"}));
}

TEST(ImageLoad, TellsTheEntriesTheGameCannotRead) {
    // The cut entry writes "rock" over the unended one, whose dot the game made a zero.
    const std::string unended = std::string(21, 'a') + ".df";
    const std::string cut = directoryEntry("rock.dff").substr(0, 12);
    EXPECT_EQ(read(folder(kBoxes + directoryOf({"readme", unended}) + cut)).problems,
              (Problems{"models/gta3.dir EntryWithoutDot '' 4", "models/gta3.dir EntryUnended '" + unended + "' 5",
                        "models/gta3.dir EntryCut '' 6", "models/gta3.dir EntryWithoutDot '' 6"}));
}

#ifndef _WIN32
// A directory this program will not read (a pipe, on the disk) is not
// checked, as any such file: no crash, and the count is not complete.
TEST(ImageLoad, DoesNotReadADirectoryThatIsNoRegularFile) {
    const testing::TempFolder disk;
    GameFolder data = folder(kBoxes);
    data.files.erase("models/gta3.dir");
    testing::writeTo(data, disk.path());
    ASSERT_EQ(::mkfifo(disk.file("models/gta3.dir").c_str(), 0600), 0);
    const MapDataReport report =
        readMapData(platformFileSystem(), testing::utf8Path(disk.path()), testing::inputsOf(data));
    EXPECT_EQ(report.crashes.size(), 0u);
    ASSERT_EQ(report.unchecked.size(), 1u);
    EXPECT_EQ(testing::describe(report.unchecked[0]), "start-up NotARegularFile 'MODELS\\GTA3.DIR'");
    EXPECT_FALSE(report.allRead());
}
#endif

} // namespace
} // namespace quelltide
