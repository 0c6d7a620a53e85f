/*
 * Checks that WorkingFile holds at most one open handle, remembers its path across a close, and
 * reports failures as IoError codes. One fixture works on real files in a temporary folder; the
 * other uses an in-memory file system that logs calls, counts open handles and fails on request.
 * Tests set an absolute position before they read or write, then compare the stored bytes with a
 * patched copy of the original content.
 */
#include "core/executable/working_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/platform/errors.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/same_content.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::readFile;
using testing::sameContent;
using testing::TempFolder;
using testing::writeFile;

// The code of the I/O error that `action` raises; none when it raises none, or one without a code.
std::optional<int> ioErrorCode(const std::function<void()>& action) {
    // Only IoError is caught, so any other exception still fails the test. An action that raises
    // nothing gives an empty result, which never equals an expected code.
    try {
        action();
    } catch (const IoError& error) {
        return error.code();
    }
    return std::nullopt;
}

#ifdef _WIN32
// Windows has a separate code for a missing folder, while POSIX systems report a missing folder
// and a missing file alike.
constexpr int kMissingFolderCode = IoError::kPathNotFound;
#else
constexpr int kMissingFolderCode = IoError::kFileNotFound;
#endif

// The real file system of the platform the tests were built for.
class WorkingFileOnDisk : public ::testing::Test {
protected:
    // Declared before file and therefore destroyed after it, since some tests end with the file
    // still open.
    TempFolder folder;
    WorkingFile file{platformFileSystem()};
    const GameFile content{4096, 7};

    void SetUp() override { writeFile(folder.path() / "gta3.exe", content); }
};

TEST_F(WorkingFileOnDisk, OpensAnExistingFileForReadingAndWriting) {
    file.open(folder.file("gta3.exe"));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.path(), folder.file("gta3.exe"));
    EXPECT_EQ(file.size(), content.size());
}

TEST_F(WorkingFileOnDisk, AReadOnlyOpenReadsButWritesNothingUntilAReopen) {
    file.openReadOnly(folder.file("gta3.exe"));
    EXPECT_EQ(file.path(), folder.file("gta3.exe"));
    EXPECT_EQ(file.size(), content.size());
    file.position(100);
    EXPECT_EQ(file.read(4), content.read(100, 4));
    file.position(0);
    // Position 0 lies well inside the file, so only the read-only mode can make this write fail.
    EXPECT_THROW(file.write({1}), IoError);
    EXPECT_EQ(readFile(folder.path() / "gta3.exe"), content);

    file.reopen(); // for reading and writing, as a Save needs it
    // Sets the position again rather than relying on where a reopened file starts.
    file.position(0);
    file.write({1});
    file.close();
    const GameFile expected = testing::patched(content, 0, {1});
    EXPECT_EQ(readFile(folder.path() / "gta3.exe"), expected);
}

TEST_F(WorkingFileOnDisk, AReadOnlyOpenOfAMissingFileFailsAndNeverCreatesIt) {
    // A second folder is needed because SetUp has already put a gta3.exe in the first.
    TempFolder empty;
    EXPECT_EQ(ioErrorCode([&] { file.openReadOnly(empty.file("gta3.exe")); }), IoError::kFileNotFound);
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "gta3.exe"));
}

TEST_F(WorkingFileOnDisk, ReadsAndWritesExactlyAtAbsolutePositions) {
    file.open(folder.file("gta3.exe"));
    file.position(100);
    EXPECT_EQ(file.read(4), content.read(100, 4));
    file.position(10);
    file.write({1, 2, 3});
    // 4095 is the last of the 4096 bytes, so this write ends exactly at the end of the file.
    file.position(4095);
    file.write({9});
    file.close();

    // The two patches do not overlap, and comparing the whole file also shows that the bytes
    // between them stayed as they were.
    const GameFile expected = testing::patched(testing::patched(content, 10, {1, 2, 3}), 4095, {9});
    EXPECT_EQ(readFile(folder.path() / "gta3.exe"), expected);
}

TEST_F(WorkingFileOnDisk, ReadingPastTheEndIsReadBeyondEndOfFile) {
    file.open(folder.file("gta3.exe"));
    file.position(5000); // positioning past the end is no error
    EXPECT_EQ(ioErrorCode([&] { file.read(1); }), IoError::kReadBeyondEnd);
    // Only bytes 4094 and 4095 are left here. A read of 4 must fail rather than hand back the 2 it
    // could get.
    file.position(4094);
    EXPECT_EQ(ioErrorCode([&] { file.read(4); }), IoError::kReadBeyondEnd);
    EXPECT_TRUE(file.isOpen());
}

TEST_F(WorkingFileOnDisk, AMissingFileOrFolderFailsAndLeavesTheFileClosed) {
    // Starts from an open file, so the check after the failed open shows that the earlier handle
    // was given up and not kept.
    file.open(folder.file("gta3.exe"));
    EXPECT_EQ(ioErrorCode([&] { file.open(folder.file("nowhere/gta3.exe")); }), kMissingFolderCode);
    EXPECT_FALSE(file.isOpen());

    TempFolder empty;
    EXPECT_EQ(ioErrorCode([&] { file.open(empty.file("gta3.exe")); }), IoError::kFileNotFound);
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "gta3.exe")) << "open must never create the file";
}

TEST_F(WorkingFileOnDisk, ReopenReachesTheSamePathAgainAfterAClose) {
    file.open(folder.file("gta3.exe"));
    file.close();
    file.reopen();
    EXPECT_TRUE(file.isOpen());
    file.close();
    // The path outlives the close, but the file is looked up again on each reopen, so after the
    // rename nothing is found.
    std::filesystem::rename(folder.path() / "gta3.exe", folder.path() / "gta3.exe.gone");
    EXPECT_EQ(ioErrorCode([&] { file.reopen(); }), IoError::kFileNotFound);
    EXPECT_FALSE(file.isOpen());
}

TEST_F(WorkingFileOnDisk, EveryOperationOnAClosedFileIsError103) {
    // The list runs twice, before any open and after a close, as both states must answer alike. It
    // includes close itself: closing a closed file is an error, not a silent no-op.
    const std::function<void()> operations[] = {
        [&] { file.size(); },     [&] { file.position(0); }, [&] { file.read(1); },
        [&] { file.write({0}); }, [&] { file.close(); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(ioErrorCode(operation), IoError::kFileNotOpen);
    file.open(folder.file("gta3.exe"));
    file.close();
    for (const auto& operation : operations)
        EXPECT_EQ(ioErrorCode(operation), IoError::kFileNotOpen);
}

TEST_F(WorkingFileOnDisk, NeverChangesTheLengthOfTheFile) {
    file.open(folder.file("gta3.exe"));
    file.position(0);
    // Had the open emptied the file, this one byte would leave a length of 1 instead of 4096.
    file.write({0});
    file.close();
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "gta3.exe"), content.size());
}

// Failures that a real disk does not produce on demand.
class WorkingFileOnFake : public ::testing::Test {
protected:
    // Must stay above file, which is built from it: members are initialized in the order of their
    // declaration.
    FakeFileSystem fileSystem;
    WorkingFile file{fileSystem};
    // The parentheses make 64 copies of 0xAB; braces would make a list of just two bytes.
    const GameFile content{Bytes(64, 0xAB)};

    void SetUp() override {
        fileSystem.files["game/gta3.exe"] = content;
        file.open("game/gta3.exe");
        // Forgets the open above, so a test sees only its own calls. The file itself stays open.
        fileSystem.calls.clear();
    }
};

TEST_F(WorkingFileOnFake, HoldsAtMostOneHandle) {
    // The file is already open from SetUp, so this open has to close that handle first, which is
    // why the expected log begins with a close.
    file.open("game/gta3.exe");
    file.reopen();
    EXPECT_EQ(fileSystem.openFiles, 1);
    EXPECT_EQ(fileSystem.calls,
              (std::vector<std::string>{"close", "open game/gta3.exe", "close", "open game/gta3.exe"}));
    file.close();
    EXPECT_EQ(fileSystem.openFiles, 0);
}

TEST_F(WorkingFileOnFake, AReadOnlyOpenReadsButAWriteIsAccessDeniedAndChangesNothing) {
    file.openReadOnly("game/gta3.exe");
    // The log shows a read-only open just like any other, so only the refused writes below tell
    // the two apart.
    EXPECT_EQ(fileSystem.calls, (std::vector<std::string>{"close", "open game/gta3.exe"}));
    EXPECT_EQ(fileSystem.openFiles, 1);
    // 60 + 4 = 64, so this read ends exactly at the end of the file.
    file.position(60);
    EXPECT_EQ(file.read(4), Bytes(4, 0xAB));
    // Also a write that would grow the file.
    for (const std::uint32_t at : {0u, 62u, 64u}) {
        // Three bytes fit at 0, run one past the 64-byte end at 62, and lie wholly beyond it at
        // 64. The refusal must be the same each time.
        file.position(at);
        EXPECT_EQ(ioErrorCode([&] { file.write({1, 2, 3}); }), IoError::kAccessDenied) << at;
        EXPECT_TRUE(file.isOpen());
    }
    EXPECT_TRUE(sameContent(fileSystem.files["game/gta3.exe"], content));

    file.reopen(); // for reading and writing, as a Save needs it
    file.position(62);
    file.write({1, 2, 3});
    EXPECT_TRUE(sameContent(fileSystem.files["game/gta3.exe"], testing::patched(content, 62, {1, 2, 3})));
}

TEST_F(WorkingFileOnFake, AShortReadIsReadBeyondEndAndAShortWriteIsDiskFull) {
    // A fault without a code stands for a transfer that comes up short. Its meaning depends on the
    // direction: too few bytes to read means the end of the file, too few written means a full
    // disk.
    fileSystem.fault = FakeFileSystem::failing(0, std::nullopt);
    EXPECT_EQ(ioErrorCode([&] { file.read(4); }), IoError::kReadBeyondEnd);
    // The fault is set only once; emptying the log lets the write start from the same state as the
    // read did.
    fileSystem.calls.clear();
    EXPECT_EQ(ioErrorCode([&] { file.write({1, 2}); }), IoError::kDiskFull);
    EXPECT_TRUE(file.isOpen());
}

TEST_F(WorkingFileOnFake, PlatformFailuresKeepTheirCode) {
    // Here the fault has a code, which must come through unchanged. A failed size query does not
    // cost the handle either.
    fileSystem.fault = FakeFileSystem::failing(0, 32);
    EXPECT_EQ(ioErrorCode([&] { file.size(); }), 32);
    EXPECT_TRUE(file.isOpen());
}

TEST_F(WorkingFileOnFake, AFailedCloseStillLeavesTheFileClosed) {
    fileSystem.fault = FakeFileSystem::failing(0, 6);
    // The error is reported, yet the handle counts as gone. A caller cannot retry the close, since
    // on a closed file that is an error of its own.
    EXPECT_EQ(ioErrorCode([&] { file.close(); }), 6);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(fileSystem.openFiles, 0);
}

} // namespace
} // namespace quelltide
