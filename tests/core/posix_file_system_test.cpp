/*
 * Checks errno mapping, sibling paths and opening through WorkingFile on POSIX, with codes held as
 * plain integers. Mapping and path tests need no disk; the others open a gta3.exe in a temporary
 * folder. The permission cases run in a child process and come back as its exit status.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/posix_errors.h"
#include "core/working_file.h"
#include "tests/support/game_file.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

TEST(PosixFileSystem, MapsErrnoToTheCodesOfTheSameMeaning) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},      {ENFILE, 4}, {EACCES, 5},
        {EPERM, 5},  {EROFS, 5},   {EISDIR, EISDIR}, {EIO, EIO},  {ENOSPC, ENOSPC},
    };
    // A number without a counterpart comes back unchanged, as EISDIR, EIO and ENOSPC do here.
    for (const auto& [error, code] : cases)
        EXPECT_EQ(ioErrorCodeForErrno(error), code) << error;
}

TEST(PosixFileSystem, FindsTheSiblingInTheFolderOfThePath) {
    const FileSystem& fileSystem = platformFileSystem();
    EXPECT_EQ(fileSystem.siblingPath("/games/gta3/Gta3.EXE", "gta3.exe"), "/games/gta3/gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("/gta3.exe", "gta3.exe"), "/gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("relative.exe", "gta3.exe"), "gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("C:\\games\\x.exe", "gta3.exe"), "gta3.exe") << "a backslash is no separator here";
}

TEST(PosixFileSystem, AFolderInPlaceOfTheFileIsReportedWithItsOwnNumber) {
    testing::TempFolder folder;
    // POSIX open() refuses a folder for writing with EISDIR, which is 21 on Linux, so the message
    // there is "I/O error 21".
    std::filesystem::create_directory(folder.path() / "gta3.exe");
    WorkingFile file(platformFileSystem());
    try {
        file.open(folder.file("gta3.exe"));
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), EISDIR);
        EXPECT_EQ(std::string(error.what()), "I/O error " + std::to_string(EISDIR));
    }
}

// The code of opening a read-only gta3.exe with `open`, as seen by a user without
// the right to write it. Root may write anything, so a child process gives that up first.
int openCodeForReadOnlyFile(void (WorkingFile::*open)(const std::string&)) {
    testing::TempFolder folder;
    testing::writeFile(folder.path() / "gta3.exe", Bytes(8, 1));
    ::chmod(folder.file("gta3.exe").c_str(), 0444);
    const pid_t child = ::fork();
    if (child == 0) {
        // setgid has to come before setuid, which takes away the right to change the group. 99
        // reports that the drop failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        WorkingFile file(platformFileSystem());
        try {
            (file.*open)(folder.file("gta3.exe"));
        } catch (const IoError& error) {
            ::_exit(error.code());
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 0 means the open succeeded, and -1 that the child ended without an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixFileSystem, AReadOnlyFileIsFileAccessDenied) {
    EXPECT_EQ(openCodeForReadOnlyFile(&WorkingFile::open), IoError::kAccessDenied);
}

TEST(PosixFileSystem, AReadOnlyFileOpensForReadingOnly) {
    // Reading is allowed by mode 0444, so only the open that asks for writing may fail.
    EXPECT_EQ(openCodeForReadOnlyFile(&WorkingFile::openReadOnly), 0);
}

} // namespace
} // namespace quelltide
