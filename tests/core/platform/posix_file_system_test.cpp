/*
 * Checks the POSIX backend: how errno becomes an IoError, how paths are cut and joined, and what
 * opening and listing do when the system refuses. The path tests are pure string work, while the
 * others go through WorkingFile or folderEntries on a temporary folder. Cases that depend on
 * permissions or might block run in a forked child, which reports through its exit status, since a
 * process that gives up root cannot take it back. In those children 0 means that nothing was
 * refused or that the expected refusal came, depending on the test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "core/executable/working_file.h"
#include "core/platform/errors.h"
#include "core/platform/posix_errors.h"
#include "tests/support/game_file.h"
#include "tests/support/same_content.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

TEST(PosixFileSystem, MapsErrnoToTheCodesOfTheSameMeaningAndTellsTheOthersApart) {
    const struct {
        int number;
        std::optional<int> code;
        bool held;
    } cases[] = {
        {ENOENT, IoError::kFileNotFound, false},
        {ENOTDIR, IoError::kPathNotFound, false},
        {EMFILE, IoError::kTooManyOpenFiles, false},
        {ENFILE, IoError::kTooManyOpenFiles, false},
        {EACCES, IoError::kAccessDenied, false},
        {EPERM, IoError::kAccessDenied, false},
        {EROFS, IoError::kAccessDenied, false},
        // Numbers without a code of the same meaning, some equal to codes of the table.
        {EIO, std::nullopt, false},
        {EINTR, std::nullopt, false},
        {ENOSPC, std::nullopt, false},
        {ENETDOWN, std::nullopt, false},
        {ENETUNREACH, std::nullopt, false},
        {ECONNABORTED, std::nullopt, false},
        {EISCONN, std::nullopt, false},
        // A busy file is one that another program holds.
        {ETXTBSY, std::nullopt, true},
        {EBUSY, std::nullopt, true},
    };
    // A number without a counterpart must leave the code empty rather than pass through. On Linux
    // EINTR is 4 and EIO is 5, which in Windows numbering mean too many open files and access
    // denied, so a copied number would read as the wrong error.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.number));
        const IoError error = ioErrorForErrno(c.number);
        EXPECT_EQ(error.source(), ErrorSource::Posix);
        EXPECT_EQ(error.number(), c.number);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.systemWords(), std::strerror(c.number));
        EXPECT_EQ(error.heldByAnotherProgram(), c.held);
        // With no code to show, the message falls back to the errno value itself, so EIO on Linux
        // gives "I/O error 5" while code() stays empty.
        if (!c.code) {
            EXPECT_EQ(error.what(), "I/O error " + std::to_string(c.number));
        }
    }
}

TEST(PosixFileSystem, FindsTheSiblingInTheFolderOfThePath) {
    const FileSystem& fileSystem = platformFileSystem();
    EXPECT_EQ(fileSystem.siblingPath("/games/gta3/Gta3.EXE", "gta3.exe"), "/games/gta3/gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("/gta3.exe", "gta3.exe"), "/gta3.exe");
    // Without a slash there is no folder part to keep, so the sibling is the bare name, relative
    // like the path it came from.
    EXPECT_EQ(fileSystem.siblingPath("relative.exe", "gta3.exe"), "gta3.exe");
    EXPECT_EQ(fileSystem.siblingPath("C:\\games\\x.exe", "gta3.exe"), "gta3.exe") << "a backslash is no separator here";
}

TEST(PosixFileSystem, JoinsAFolderAndANameWithOneSlash) {
    const FileSystem& fileSystem = platformFileSystem();
    EXPECT_EQ(fileSystem.childPath("/games/gta3", "gta3.exe"), "/games/gta3/gta3.exe");
    EXPECT_EQ(fileSystem.childPath("/games/gta3/", "gta3.exe"), "/games/gta3/gta3.exe");
    EXPECT_EQ(fileSystem.childPath("/", "gta3.exe"), "/gta3.exe");
    // An empty folder must not gain a slash: "/gta3.exe" would point to the root instead of the
    // current folder.
    EXPECT_EQ(fileSystem.childPath("", "gta3.exe"), "gta3.exe");
    EXPECT_EQ(fileSystem.childPath("C:", "gta3.exe"), "C:/gta3.exe") << "a colon is no separator here";
}

TEST(PosixFileSystem, AFolderThatCannotBeListedIsFileAccessDenied) {
    testing::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "closed");
    ::chmod(folder.file("closed").c_str(), 0);
    // Mode 0 does not stop root from listing a folder, so the attempt is made in a child that can
    // drop root while the test process keeps its rights.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status
        // 99 marks a failed drop, 98 an IoError without a code and 0 a listing that raised no
        // error; none of them equals the expected code.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        try {
            platformFileSystem().folderEntries(folder.file("closed"));
        } catch (const IoError& error) {
            ::_exit(error.code().value_or(98));
        }
        ::_exit(0);
    }
    // The child is reaped before the mode is restored, so it meets the closed folder. Afterwards
    // the owner can open the folder again, which a recursive removal needs.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder.file("closed").c_str(), 0700);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), IoError::kAccessDenied);
}

// Runs `body` in a child process, which ends with the code it returns: -1 when
// the child did not end within a minute (it is then killed), as a blocking open would.
int exitCodeWithinAMinute(const std::function<int()>& body) {
    const pid_t child = ::fork();
    // ::_exit ends the child without the exit handlers and buffered output it inherited from the
    // test process. Only the low 8 bits of the result survive, so a body should return 0 to 255.
    if (child == 0) ::_exit(body());
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the child runs. Each round sleeps at least 1 ms,
    // so 60000 rounds take no less than a minute.
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited == 60000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        ::usleep(1000);
    }
    // A child ended by a signal has no exit status and also counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixFileSystem, BothOpensRefuseAnythingButARegularFileAtOnceByItsKind) {
    testing::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    const std::pair<std::string, FileKind> cases[] = {{folder.file("folder"), FileKind::Folder},
                                                      {folder.file("fifo"), FileKind::Fifo},
                                                      {"/dev/null", FileKind::Device}};
    // A C++17 lambda cannot capture structured bindings, so the body below takes copies of `path`
    // and `kind` by name.
    for (const auto& [path, kind] : cases) {
        for (const bool forWriting : {false, true}) {
            SCOPED_TRACE(path + (forWriting ? " for writing" : " for reading"));
            // A FIFO with no writer would hold an open that waits for one for ever.
            const int code = exitCodeWithinAMinute([&, path = path, kind = kind] {
                WorkingFile file(platformFileSystem());
                try {
                    // /dev/null normally opens for reading and writing alike, so only a look at
                    // the kind of the file can refuse it.
                    forWriting ? file.open(path) : file.openReadOnly(path);
                } catch (const NotARegularFileError& error) {
                    // The kind must match and the working file must be left closed; either one
                    // failing gives 2.
                    return error.kind() == kind && !file.isOpen() ? 0 : 2;
                } catch (...) {
                    // No exception may leave the child's body, or the test runner would catch it
                    // and go on as a second process.
                    return 3;
                }
                return 4;
            });
            EXPECT_EQ(code, 0) << "-1: it hung; 2: another kind; 3: another failure; 4: it opened";
        }
    }
}

TEST(PosixFileSystem, ARegularFileOpensAndTakesWritesAndAFlush) {
    testing::TempFolder folder;
    testing::writeFile(folder.path() / "gta3.exe", Bytes(8, 1));
    WorkingFile file(platformFileSystem());
    file.open(folder.file("gta3.exe"));
    file.write(Bytes{2});
    file.flush();
    file.close();
    // The write replaces the first byte only: the open must not truncate the file, and the seven
    // other bytes keep their 1.
    EXPECT_TRUE(testing::sameContent(testing::readFile(folder.path() / "gta3.exe"), Bytes{2, 1, 1, 1, 1, 1, 1, 1}));
}

// The code of opening a read-only gta3.exe with `open`, as seen by a user without
// the right to write it. Root may write anything, so a child process gives that up first.
int openCodeForReadOnlyFile(const std::function<void(WorkingFile&, const std::string&)>& open) {
    testing::TempFolder folder;
    testing::writeFile(folder.path() / "gta3.exe", Bytes(8, 1));
    ::chmod(folder.file("gta3.exe").c_str(), 0444);
    const pid_t child = ::fork();
    if (child == 0) {
        // As in the listing test, the group is dropped before the user. 99 is a failed drop, 98 an
        // IoError without a code and 0 an open that went through.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        WorkingFile file(platformFileSystem());
        try {
            open(file, folder.file("gta3.exe"));
        } catch (const IoError& error) {
            ::_exit(error.code().value_or(98));
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixFileSystem, AReadOnlyFileIsFileAccessDenied) {
    EXPECT_EQ(openCodeForReadOnlyFile([](WorkingFile& file, const std::string& path) { file.open(path); }),
              IoError::kAccessDenied);
}

// Mode 0444 still lets everyone read, so the same file that refuses open() must give 0 here.
TEST(PosixFileSystem, AReadOnlyFileOpensForReadingOnly) {
    EXPECT_EQ(openCodeForReadOnlyFile([](WorkingFile& file, const std::string& path) { file.openReadOnly(path); }), 0);
}

} // namespace
} // namespace quelltide
