// Finding the files that data files name, as Windows would, in a folder on
// any file system: letter case, both separators, "." and "..", names that
// only letter case tells apart, and folders listed once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/map/game_folder_paths.h"
#include "core/platform/errors.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::TempFolder;
using Outcome = GameFolderPaths::Outcome;

FakeFileSystem gameFolder(std::initializer_list<const char*> paths) {
    FakeFileSystem fileSystem;
    for (const char* path : paths)
        fileSystem.files[path] = Bytes{'x'};
    return fileSystem;
}

TEST(GameFolderPaths, FindNamesInAnyLetterCaseWithEitherSeparator) {
    FakeFileSystem fileSystem =
        gameFolder({"game/Data/Maps/Docks.IPL", "game/Data/gta3.dat", "game/data2/x.ide", "game/Data/карты/Порт.ipl"});
    const struct {
        std::string_view written;
        Outcome outcome;
        std::string_view path;
    } cases[] = {
        {"DATA\\MAPS\\DOCKS.IPL", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"data/maps/docks.ipl", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"Data\\\\Maps/docks.ipl", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {".\\data\\.\\maps\\docks.ipl", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"data\\maps\\..\\maps\\docks.ipl", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"data\\maps\\..\\..\\data\\GTA3.DAT", Outcome::Found, "game/Data/gta3.dat"},
        {"DATA2\\X.IDE", Outcome::Found, "game/data2/x.ide"},
        {"DATA\\КАРТЫ\\порт.IPL", Outcome::Found, "game/Data/карты/Порт.ipl"},
        // Windows drops one dot at the end of a folder's name, every blank and dot at the end of the last.
        {"DATA.\\MAPS.\\DOCKS.IPL", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"data\\maps\\docks.ipl. . .", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"data\\maps\\docks.ipl\\.", Outcome::Found, "game/Data/Maps/Docks.IPL"},
        {"DATA..\\MAPS\\DOCKS.IPL", Outcome::Missing, ""},
        {"DATA \\MAPS\\DOCKS.IPL", Outcome::Missing, ""},
        {"data\\maps\\docks.ipl\\", Outcome::Missing, ""},
        {"data\\maps\\ ", Outcome::Missing, ""},
        {"data\\...", Outcome::Missing, ""},
        {"data\\maps\\dock.ipl", Outcome::Missing, ""},
        {"data\\nowhere\\docks.ipl", Outcome::Missing, ""},
        {"data\\gta3.dat\\docks.ipl", Outcome::Missing, ""},
        {"", Outcome::Missing, ""},
        {"\\.\\", Outcome::OutsideFolder, ""},
        {"..\\game\\data\\gta3.dat", Outcome::OutsideFolder, ""},
        {"data\\..\\..\\game\\data\\gta3.dat", Outcome::OutsideFolder, ""},
        {"\\data\\gta3.dat", Outcome::OutsideFolder, ""},
        {"/data/gta3.dat", Outcome::OutsideFolder, ""},
        {"C:\\games\\data\\gta3.dat", Outcome::OutsideFolder, ""},
        {"C:data\\gta3.dat", Outcome::OutsideFolder, ""},
    };
    for (const auto& c : cases) {
        GameFolderPaths paths(fileSystem, "game");
        const auto found = paths.find(c.written);
        EXPECT_EQ(found.outcome, c.outcome) << c.written;
        EXPECT_EQ(found.path, c.path) << c.written;
        EXPECT_FALSE(found.ambiguous) << c.written;
    }
}

TEST(GameFolderPaths, TakeTheNamesOfWindowsDevicesForTheDevicesInAnyFolder) {
    FakeFileSystem fileSystem = gameFolder({"game/data/nul.ipl", "game/data/COM10"});
    const struct {
        std::string_view written;
        std::string_view device; // empty: no device
    } cases[] = {
        {"NUL", "NUL"},
        {"data\\nul.ipl", "NUL"},
        {"nowhere\\Con.txt.bak", "CON"},
        {"COM1", "COM1"},
        {"lpt9 .x", "LPT9"},
        {"aux.", "AUX"},
        {"data\\COM10", ""},
        {"NULL", ""},
        {"data\\nul\\a.ipl", ""},
        {"prn\\", ""},
    };
    for (const auto& c : cases) {
        GameFolderPaths paths(fileSystem, "game");
        const auto found = paths.find(c.written);
        EXPECT_EQ(found.outcome == Outcome::Device, !c.device.empty()) << c.written;
        EXPECT_EQ(found.device, c.device) << c.written;
    }
}

TEST(GameFolderPaths, ListEachFolderOnce) {
    FakeFileSystem fileSystem = gameFolder({"game/data/a.ide", "game/data/maps/b.ipl", "game/data/maps/c.ipl"});
    GameFolderPaths paths(fileSystem, "game");
    for (const char* written : {"DATA\\A.IDE", "data\\maps\\b.ipl", "DATA\\MAPS\\C.IPL", "data\\maps\\missing",
                                "data\\maps\\b.ipl", "DATA\\none\\x"})
        paths.find(written);
    EXPECT_EQ(fileSystem.calls, (std::vector<std::string>{"list game", "list game/data", "list game/data/maps"}));
}

TEST(GameFolderPaths, TakeTheNameWrittenOrElseTheFirstInByteOrderWhenLetterCaseAloneTellsNamesApart) {
    FakeFileSystem fileSystem =
        gameFolder({"game/data/a.ide", "game/data/A.ide", "game/data/a.IDE", "game/DATA/b.ide", "game/maps/Only.ipl"});
    const struct {
        std::string_view written;
        std::string_view path;
        bool ambiguous;
    } cases[] = {
        {"data\\a.IDE", "game/data/a.IDE", true},
        {"data\\a.ide", "game/data/a.ide", true},
        {"data\\A.IDE", "game/data/A.ide", true},
        // The folder is ambiguous too, and the name is found in the one taken, or not at all.
        {"DATA\\b.ide", "game/DATA/b.ide", true},
        {"maps\\only.ipl", "game/maps/Only.ipl", false},
    };
    for (const auto& c : cases) {
        GameFolderPaths paths(fileSystem, "game");
        const auto found = paths.find(c.written);
        EXPECT_EQ(found.outcome, Outcome::Found) << c.written;
        EXPECT_EQ(found.path, c.path) << c.written;
        EXPECT_EQ(found.ambiguous, c.ambiguous) << c.written;
    }
    GameFolderPaths paths(fileSystem, "game");
    EXPECT_EQ(paths.find("Data\\a.ide").outcome, Outcome::Missing)
        << "game/DATA, taken before game/data, holds no a.ide";
}

TEST(GameFolderPaths, AFolderThatCannotBeListedMakesEveryPathThroughItUnreadable) {
    FakeFileSystem fileSystem = gameFolder({"game/data/a.ide", "game/data/b.ide", "game/c.ide"});
    fileSystem.fault = FakeFileSystem::failing(1, 23); // the listing of game/data
    GameFolderPaths paths(fileSystem, "game");
    for (const char* written : {"data\\a.ide", "DATA\\B.IDE"}) {
        const auto found = paths.find(written);
        EXPECT_EQ(found.outcome, Outcome::FolderUnreadable) << written;
        ASSERT_TRUE(found.error.has_value()) << written;
        EXPECT_EQ(found.error->code(), 23) << written;
    }
    EXPECT_EQ(paths.find("c.ide").outcome, Outcome::Found);
    EXPECT_EQ(fileSystem.calls, (std::vector<std::string>{"list game", "list game/data"}));
}

TEST(GameFolderPaths, FoldTheLettersAWindows1251NameCanHold) {
    EXPECT_EQ(foldedFileName("GTA3.DAT"), foldedFileName("gta3.dat"));
    EXPECT_EQ(foldedFileName("ЁЖИК_ҐЄЇІЎ"), foldedFileName("ёжик_ґєїіў"));
    EXPECT_NE(foldedFileName("À"), foldedFileName("à")) << "no Windows-1251 name holds it";
    // Bytes that are no UTF-8 stay apart from each other and from every character.
    EXPECT_NE(foldedFileName("\xC0"), foldedFileName("\xE0"));
    EXPECT_NE(foldedFileName("\xC0"), foldedFileName("À"));
    EXPECT_EQ(foldedFileName("a\xFF"
                             "B"),
              foldedFileName("A\xFF"
                             "b"));
}

void createFile(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(GameFolderPaths, FindNamesOnDiskInAnyLetterCase) {
    TempFolder folder;
    createFile(folder.path() / "Data" / "MAPS" / "docks.IPL");
    GameFolderPaths paths(platformFileSystem(), testing::utf8Path(folder.path()));
    const auto found = paths.find("data\\maps\\DOCKS.ipl");
    EXPECT_EQ(found.outcome, Outcome::Found);
    EXPECT_EQ(found.path, folder.file("Data/MAPS/docks.IPL"));
}

TEST(GameFolderPaths, TellApartNamesOfADiskThatMindsLetterCase) {
    TempFolder folder;
    createFile(folder.path() / "data" / "gta3.dat");
    createFile(folder.path() / "data" / "GTA3.DAT");
    // A disk that does not mind letter case keeps one file, and the case has nothing to choose from.
    if (std::distance(std::filesystem::directory_iterator(folder.path() / "data"), {}) < 2) return;
    GameFolderPaths paths(platformFileSystem(), testing::utf8Path(folder.path()));
    const auto found = paths.find("DATA\\Gta3.Dat");
    EXPECT_EQ(found.outcome, Outcome::Found);
    EXPECT_EQ(found.path, folder.file("data/GTA3.DAT"));
    EXPECT_TRUE(found.ambiguous);
}

} // namespace
} // namespace quelltide
