// quelltide-cli against what another program or the disk may put in its
// way: a pipe or a folder where gta3.exe should be, a folder that cannot be
// listed, a file cut while set writes it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/patching.h"
#include "core/executable/failures.h"
#include "core/executable/game_builds.h"
#include "tests/cli/run_program.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/same_content.h"
#include "tests/support/synthetic_executable.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::GameFile;
using testing::ProgramRun;
using testing::TempFolder;

std::string contentOf(const std::filesystem::path& path) {
    const Bytes bytes = testing::readFile(path).bytes();
    return std::string(bytes.begin(), bytes.end());
}

// Runs quelltide-cli with `arguments` and no input. A run still going after a
// minute is killed, and its exit code is then -1: what a program blocked in
// an open would give.
ProgramRun runCliWithinAMinute(const std::vector<std::string>& arguments) {
    const TempFolder outputs;
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / QUELLTIDE_CLI_FILE_NAME).string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string outPath = outputs.file("out");
    const std::string errPath = outputs.file("err");
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    int exitCode = -1;
    for (int waited = 0;; ++waited) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (waited == 60000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        ::usleep(1000);
    }
    return {exitCode, contentOf(outPath), contentOf(errPath)};
}

// A FIFO named gta3.exe has no writer: a plain open for reading would wait for one for ever.
TEST(CliOddFiles, APipeNamedLikeTheExecutableEndsShowAndCheckAtOnceWithOneMessage) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("gta3.exe").c_str(), 0600), 0);
    std::vector<std::string> messages;
    for (const std::string& path : {folder.file(""), folder.file("gta3.exe")}) {
        for (const char* command : {"show", "check"}) {
            SCOPED_TRACE(std::string(command) + " " + path);
            const ProgramRun run = runCliWithinAMinute({command, path});
            EXPECT_EQ(run.exitCode, 1) << "-1: it did not end";
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("pipe"), std::string::npos) << run.err;
            messages.push_back(run.err);
        }
    }
    EXPECT_EQ(messages[0], messages[1]) << "show and check say the same";
    EXPECT_EQ(messages[2], messages[3]);
}

// The game's folder holding a folder named gta3.exe rather than the file.
TEST(CliOddFiles, AFolderNamedLikeTheExecutableIsRefusedAlikeByEveryCommand) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "gta3.exe");
    testing::writeFile(folder.path() / "gta3.exe" / "inside", Bytes{1, 2, 3});
    const std::vector<std::vector<std::string>> commands = {{"show"}, {"check"}, {"set", "--force"}, {"reset"}};
    const std::vector<std::vector<std::string>> tails = {{}, {}, {"5=200"}, {"all"}};
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::vector<std::string> arguments = commands[i];
        arguments.push_back(folder.file(""));
        arguments.insert(arguments.end(), tails[i].begin(), tails[i].end());
        SCOPED_TRACE(arguments.front());
        const ProgramRun run = runCliWithinAMinute(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("folder"), std::string::npos) << run.err;
        messages.push_back(run.err);
    }
    for (const std::string& message : messages)
        EXPECT_EQ(message, messages.front());
    EXPECT_TRUE(testing::sameContent(testing::readFile(folder.path() / "gta3.exe" / "inside"), Bytes{1, 2, 3}));
}

// A folder that may be entered but not listed (mode 0311), as a user other
// than its owner sees it: gta3.exe by that exact name still opens; whether
// the level files are there in any letter case, as the game would find them,
// no listing tells, and so the map is not checked.
TEST(CliOddFiles, AFolderThatCannotBeListedStillYieldsGta3ExeByItsExactName) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as another user";
    TempFolder folder;
    const std::filesystem::path closed = folder.path() / "closed";
    std::filesystem::create_directory(closed);
    testing::writeFile(closed / "gta3.exe", testing::makeSyntheticExecutable(kGameBuilds[0]));
    ::chmod((closed / "gta3.exe").c_str(), 0644);
    ::chmod(closed.c_str(), 0311);
    ::chmod(folder.path().c_str(), 0755);

    const ProgramRun show = testing::runCli({"show", folder.file("closed")}, testing::unableToWriteReadOnly());
    const ProgramRun check = testing::runCli({"check", folder.file("closed")}, testing::unableToWriteReadOnly());

    ::chmod(closed.c_str(), 0755);
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(std::count(show.out.begin(), show.out.end(), '\n'), kFieldCount);
    EXPECT_EQ(check.exitCode, 1) << check.err;
    EXPECT_NE(check.out.find("\nnot checked: the default.dat slot: '"), std::string::npos) << check.out;
    EXPECT_NE(check.err.find("the data was not all read (2 files not checked"), std::string::npos) << check.err;
}

// set on the in-memory file system, cut by another program right after set
// measured it, before its first write, or between two writes.
TEST(CliOddFiles, AFileCutWhileSetRunsIsNeverExtendedAndSetFails) {
    const std::string executable = "games/gta3/gta3.exe";
    const GameFile original = testing::makeSyntheticExecutable(kGameBuilds[0], 5);
    const std::map<int, std::string> texts = {{5, "200"}, {14, "999"}, {38, "newname"}};
    constexpr std::uint64_t kCutSize = 4096;
    for (const std::string cutBefore : {"size#2", "size#3"}) {
        SCOPED_TRACE("cut before " + cutBefore);
        testing::FakeFileSystem fileSystem;
        fileSystem.files[executable] = original;
        // The n-th size call: the first is the measure before the checks, then one before each write.
        const int cutAt = cutBefore.back() - '0';
        int sizes = 0;
        fileSystem.beforeCall = [&](std::size_t call) {
            if (fileSystem.calls[call] == "size" && ++sizes == cutAt) fileSystem.files[executable].resize(kCutSize);
        };

        EXPECT_THROW(cli::writeFields(fileSystem, "games/gta3", texts, {true, false}), FileChangedError);

        EXPECT_EQ(fileSystem.lastOtherWriters, OtherWriters::Refused);
        EXPECT_EQ(fileSystem.files[executable].size(), kCutSize);
        GameFile cut = original;
        cut.resize(kCutSize);
        EXPECT_TRUE(testing::sameContent(fileSystem.files[executable], cut)) << "nothing written past the cut either";
    }
}

} // namespace
} // namespace quelltide
