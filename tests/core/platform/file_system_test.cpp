// What every backend of FileSystem promises, checked on the real disk of the
// platform the tests were built for.

#include "core/platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/executable/working_file.h"
#include "tests/support/game_file.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::TempFolder;
using testing::utf8Path;
using testing::writeFile;

// GoogleTest builds this fixture anew for each test, so `folder` is a fresh object every time,
// while `fileSystem` refers to whatever platformFileSystem() hands out.
class FileSystemOnDisk : public ::testing::Test {
protected:
    TempFolder folder;
    FileSystem& fileSystem = platformFileSystem();

    // Sorts because the tests rely on no listing order. A path that is no folder throws here,
    // which fails the test instead of reading an empty optional.
    std::vector<std::string> sortedEntries(const std::string& path) {
        auto entries = fileSystem.folderEntries(path);
        if (!entries) throw std::runtime_error("'" + path + "' is listed as no folder");
        std::sort(entries->begin(), entries->end());
        return *entries;
    }
};

TEST_F(FileSystemOnDisk, ListsEveryEntryOfAFolderByItsUtf8Name) {
    writeFile(folder.path() / "GTA3.EXE", Bytes(1, 0));
    writeFile(folder.path() / std::filesystem::u8path("Привет.txt"), Bytes(1, 0));
    std::filesystem::create_directory(folder.path() / "sub");

    // Strings compare as unsigned bytes, so 'G' (0x47) comes before 's' (0x73), and the first byte
    // of the Cyrillic name (0xD0) comes last.
    const std::vector<std::string> expected = {"GTA3.EXE", "sub", "Привет.txt"};
    EXPECT_EQ(sortedEntries(utf8Path(folder.path())), expected);
    EXPECT_EQ(sortedEntries(fileSystem.childPath(utf8Path(folder.path()), "")), expected) << "with a closing separator";
    EXPECT_EQ(sortedEntries(folder.file("sub")), std::vector<std::string>{}) << "an empty folder is still a folder";
}

TEST_F(FileSystemOnDisk, AFileOrNothingIsNoFolder) {
    writeFile(folder.path() / "gta3.exe", Bytes(1, 0));
    EXPECT_EQ(fileSystem.folderEntries(folder.file("gta3.exe")), std::nullopt);
    EXPECT_EQ(fileSystem.folderEntries(folder.file("missing")), std::nullopt);
    // Here the parent is missing too, which a system may report with another error than a missing
    // last part; the answer must still be nullopt.
    EXPECT_EQ(fileSystem.folderEntries(fileSystem.childPath(folder.file("missing"), "deeper")), std::nullopt);
}

TEST_F(FileSystemOnDisk, TheChildPathOfAListedNameOpensThatEntry) {
    writeFile(folder.path() / "Gta3.Exe", Bytes(3, 7));
    const std::string path = utf8Path(folder.path());
    const auto entries = fileSystem.folderEntries(path);
    // Fatal on a mismatch, because front() below needs an entry. The mixed case must come back as
    // it was written.
    ASSERT_EQ(entries, std::vector<std::string>{"Gta3.Exe"});

    WorkingFile file(fileSystem);
    file.openReadOnly(fileSystem.childPath(path, entries->front()));
    EXPECT_EQ(file.read(3), Bytes(3, 7));
    file.close();
}

} // namespace
} // namespace quelltide
