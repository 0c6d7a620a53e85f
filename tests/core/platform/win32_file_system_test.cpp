/*
 * Checks the Windows backend through WorkingFile: path rules, sharing with other programs,
 * refusals, and names beyond the ANSI code page. The path tests touch no disk; the rest use a
 * fixture that writes a 16-byte gta3.exe before each test. The part of another program is played
 * by a second CreateFileW handle in the same process, since Windows applies share modes per handle
 * and not per process. Whether that second handle opens shows what the working file holds.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <utility>

#include "core/executable/working_file.h"
#include "core/platform/errors.h"
#include "core/platform/win32/unique_handle.h"
#include "tests/support/game_file.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

// The code of the I/O error that opening `path` raises; none when the open succeeds.
std::optional<int> openCode(WorkingFile& file, const std::string& path) {
    // Only IoError is turned into a code; an exception of an unrelated type goes on to the test.
    try {
        file.open(path);
    } catch (const IoError& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST(Win32FileSystem, FindsTheSiblingInTheFolderOfThePath) {
    const FileSystem& fileSystem = platformFileSystem();
    EXPECT_EQ(fileSystem.siblingPath("C:\\Games\\GTA III\\Gta3.EXE", "gta3.exe"), "C:\\Games\\GTA III\\gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("C:/Games/x.exe", "gta3.exe"), "C:/Games/gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("C:\\x.exe", "gta3.exe"), "C:\\gta3.exe");
    // "D:x.exe" lies in the current folder of drive D, so the sibling has to stay "D:gta3.exe"; a
    // backslash after the colon would move it to the root of the drive.
    EXPECT_EQ(fileSystem.siblingPath("D:x.exe", "gta3.exe"), "D:gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("x.exe", "gta3.exe"), "gta3.exe");
}

TEST(Win32FileSystem, JoinsAFolderAndANameWithOneSeparator) {
    const FileSystem& fileSystem = platformFileSystem();
    EXPECT_EQ(fileSystem.childPath("C:\\Games\\GTA III", "gta3.exe"), "C:\\Games\\GTA III\\gta3.exe");
    EXPECT_EQ(fileSystem.childPath("C:\\Games\\", "gta3.exe"), "C:\\Games\\gta3.exe");
    // A closing separator is kept as it is, slash or backslash, and no second one is added.
    EXPECT_EQ(fileSystem.childPath("C:/Games/", "gta3.exe"), "C:/Games/gta3.exe");
    EXPECT_EQ(fileSystem.childPath("C:\\", "gta3.exe"), "C:\\gta3.exe");
    EXPECT_EQ(fileSystem.childPath("D:", "gta3.exe"), "D:gta3.exe") << "the current folder of drive D";
    EXPECT_EQ(fileSystem.childPath("", "gta3.exe"), "gta3.exe");
}

// Holds one working file and its 16-byte target. Tests open `file` themselves, so each starts with
// nothing held.
class Win32FileOnDisk : public ::testing::Test {
protected:
    testing::TempFolder folder;
    WorkingFile file{platformFileSystem()};

    void SetUp() override { testing::writeFile(folder.path() / "gta3.exe", Bytes(16, 1)); }
    std::wstring widePath() const { return (folder.path() / "gta3.exe").wstring(); }
    // Another program's handle of the file.
    win32::KernelHandle otherHandle(DWORD access, DWORD sharing) const {
        // CreateFileW succeeds only when the share modes of the open handles allow `access` and
        // `sharing` allows the access they already have. OPEN_EXISTING never creates the file, so
        // a wrong path shows up as an empty owner.
        return win32::KernelHandle(
            CreateFileW(widePath().c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
    }
};

TEST_F(Win32FileOnDisk, AReadOnlyFileIsFileAccessDenied) {
    ASSERT_TRUE(SetFileAttributesW(widePath().c_str(), FILE_ATTRIBUTE_READONLY));
    // Makes sure that the attribute really stops this user before the backend is judged by it.
    // Nothing else holds the file here, so sharing cannot be what refuses the handle.
    ASSERT_FALSE(otherHandle(GENERIC_WRITE, 0))
        << "this user may write read-only files; run this case as another (root under Wine writes anything)";
    EXPECT_EQ(openCode(file, folder.file("gta3.exe")), IoError::kAccessDenied);
    EXPECT_FALSE(file.isOpen());
}

TEST_F(Win32FileOnDisk, AReadOnlyFileOpensForReadingOnlySharingItAsOpenDoes) {
    ASSERT_TRUE(SetFileAttributesW(widePath().c_str(), FILE_ATTRIBUTE_READONLY));
    file.openReadOnly(folder.file("gta3.exe"));
    EXPECT_EQ(file.read(16), Bytes(16, 1));
    // The second reader gets in only because the working file, though opened for reading, shares
    // read access.
    EXPECT_TRUE(otherHandle(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
    file.close();
}

TEST_F(Win32FileOnDisk, BothOpensRefuseAFolderOrADeviceByItsKind) {
    // The fixture's own folder already has a file named gta3.exe, so the folder of that name needs
    // another place.
    testing::TempFolder other;
    std::filesystem::create_directory(other.path() / "gta3.exe");
    const std::pair<std::string, FileKind> cases[] = {{other.file("gta3.exe"), FileKind::Folder},
                                                      {"NUL", FileKind::Device}};
    for (const auto& [path, kind] : cases) {
        for (const bool forWriting : {false, true}) {
            SCOPED_TRACE(path + (forWriting ? " for writing" : " for reading"));
            try {
                forWriting ? file.open(path) : file.openReadOnly(path);
                // Records the failure without leaving the test, so the remaining paths and modes
                // are still tried.
                ADD_FAILURE() << "it opened";
            } catch (const NotARegularFileError& error) {
                EXPECT_EQ(error.kind(), kind);
            }
            EXPECT_FALSE(file.isOpen());
        }
    }
}

TEST_F(Win32FileOnDisk, AnOpenThatRefusesOtherWritersStillLetsOthersRead) {
    file.open(folder.file("gta3.exe"), OtherWriters::Refused);
    // The second handle offers full sharing itself, so only the share mode of the working file can
    // refuse its write access.
    EXPECT_FALSE(otherHandle(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
    // Has to be read before any further Windows call, which could replace the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The reader must offer FILE_SHARE_WRITE, because the working file already has write access;
    // without it Windows would refuse the reader whatever the working file shares.
    EXPECT_TRUE(otherHandle(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
    file.write({9});
    file.flush();
    file.close();
    EXPECT_EQ(testing::readFile(folder.path() / "gta3.exe").bytes().front(), 9);
}

TEST_F(Win32FileOnDisk, AFileHeldWithoutSharingIsASharingViolation) {
    // Share mode 0 refuses other handles that want to read or write for as long as `holder` lives,
    // so it has to be a named variable and not a temporary.
    const win32::KernelHandle holder = otherHandle(GENERIC_READ, 0);
    ASSERT_TRUE(holder);
    try {
        file.open(folder.file("gta3.exe"));
        ADD_FAILURE() << "opened";
    } catch (const IoError& error) {
        EXPECT_EQ(error.source(), ErrorSource::Windows);
        EXPECT_EQ(error.code(), IoError::kSharingViolation);
        // The message keeps to the number; the system's explanation is carried apart in
        // systemWords().
        EXPECT_STREQ(error.what(), "I/O error 32");
        EXPECT_FALSE(error.systemWords().empty());
        EXPECT_TRUE(error.heldByAnotherProgram());
    }
}

TEST_F(Win32FileOnDisk, LetsOtherProgramsReadAndWriteWhileOpenButHoldsNothingOnceClosed) {
    file.open(folder.file("gta3.exe"));
    EXPECT_TRUE(otherHandle(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));

    file.open(folder.file("gta3.exe")); // a second open releases the first handle
    file.close();
    // Asking for share mode 0 fails while any handle with read or write access is open, so success
    // proves that both opens were released.
    EXPECT_TRUE(otherHandle(GENERIC_READ, 0)) << "a handle of the working file is still open";
}

// Folder names whose characters a Western system's ANSI code page lacks:
// Cyrillic, a script Windows-1251 lacks as well, and a character outside the
// Basic Multilingual Plane, which no ANSI code page holds.
const std::wstring kUnicodeFolders[] = {L"Папка", L"Φάκελος 文件夹", L"\U0001F4C1 saves"};

bool ansiCodePageHolds(const std::wstring& text) {
    BOOL usedDefault = FALSE;
    // Converts nothing: with no output buffer the call just measures and reports whether a
    // character had to be replaced. WC_NO_BEST_FIT_CHARS keeps look-alike substitutes from
    // counting as held.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &usedDefault);
    return !usedDefault;
}

TEST_F(Win32FileOnDisk, AFolderOfAnyNameOpensReadsAndWrites) {
    // Index 2 is the name with the character outside the Basic Multilingual Plane.
    EXPECT_FALSE(ansiCodePageHolds(kUnicodeFolders[2])) << "the names must test more than the ANSI code page";
    for (const std::wstring& name : kUnicodeFolders) {
        const std::filesystem::path folderPath = folder.path() / name;
        SCOPED_TRACE(testing::utf8Path(folderPath));
        std::filesystem::create_directory(folderPath);
        testing::writeFile(folderPath / "gta3.exe", Bytes(16, 1));

        file.open(testing::utf8Path(folderPath / "gta3.exe"));
        // Writing two bytes at position 3 changes bytes 3 and 4, so the first six read 1, 1, 1, 7,
        // 8, 1.
        file.position(3);
        file.write({7, 8});
        file.flush();
        file.position(0);
        EXPECT_EQ(file.read(6), (Bytes{1, 1, 1, 7, 8, 1}));
        file.close();
        // Reads the whole file by another route: the length is still 16 and the bytes behind the
        // write are untouched.
        EXPECT_EQ(testing::readFile(folderPath / "gta3.exe"), (Bytes{1, 1, 1, 7, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    }
}

TEST_F(Win32FileOnDisk, APathThatIsNotUtf8IsRefusedInWordsNeverGuessed) {
    // 0xCF opens a two-byte UTF-8 sequence and needs a byte from 0x80 to 0xBF next; 0xE0 is not
    // one, so the path is malformed.
    const std::string path =
        testing::utf8Path(folder.path()) + "\\\xCF\xE0\xEF\xEA\xE0\\gta3.exe"; // Windows-1251 bytes
    try {
        file.open(path);
        FAIL() << "opened";
    } catch (const IoError&) {
        FAIL() << "an I/O error for a path that was never tried";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("is not valid UTF-8"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(file.isOpen());
}

TEST_F(Win32FileOnDisk, AFileClosedTwiceReleasesItsHandleOnceAndReportsNothingMore) {
    // Goes to the backend directly, so that its own close() is tested without WorkingFile in
    // between.
    const auto platformFile = platformFileSystem().openReadOnly(folder.file("gta3.exe"));
    platformFile->close();
    // Windows may give a released handle value to a new object, so a second CloseHandle could
    // close something unrelated.
    EXPECT_NO_THROW(platformFile->close());
    EXPECT_TRUE(otherHandle(GENERIC_READ, 0)) << "the handle is released";
}

} // namespace
} // namespace quelltide
