// The whole program on an in-memory file system: the lines it prints when a
// failure comes part of the way through its writes.

#include "cli/program.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/executable/game_builds.h"
#include "tests/cli/in_process.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;

const std::string kFolder = "games/gta3";
const std::string kExecutable = "games/gta3/gta3.exe";
const std::vector<std::string> kSet = {"set", kFolder, "5=200", "15=999", "38=newname"};

// A run of the set, which prints nothing on standard output.
testing::InProcessRun run(FakeFileSystem& fileSystem, const std::vector<std::string>& arguments) {
    const testing::InProcessRun ran = testing::runInProcess(fileSystem, arguments);
    EXPECT_EQ(ran.out, "");
    return ran;
}

// The index of the `n`th call (from 0) that starts with `prefix`, in a run that fails nowhere.
std::size_t callIndex(const std::string& prefix, int n) {
    FakeFileSystem fileSystem;
    fileSystem.files[kExecutable] = testing::makeSyntheticExecutable(kGameBuilds[0], 3);
    EXPECT_EQ(run(fileSystem, kSet).status, 0);
    for (std::size_t i = 0; i < fileSystem.calls.size(); ++i) {
        if (fileSystem.calls[i].rfind(prefix, 0) == 0 && n-- == 0) return i;
    }
    ADD_FAILURE() << "no call " << prefix;
    return 0;
}

TEST(CliProgram, AFailureAmongTheWritesSaysWhichFieldsWereWrittenAndWhichNot) {
    struct Case {
        const char* name;
        std::size_t call;
        std::optional<int> code; // the failure of that call
        bool truncate;           // or another program cuts the file there
        std::string line;
    };
    const std::string path = "quelltide-cli: " + kFolder + ": ";
    const Case cases[] = {
        {"second write", callIndex("write", 1), 28, false,
         path + "I/O error 28; written: field 5; not written: fields 15, 38\n"},
        {"first write", callIndex("write", 0), 101, false, path + "Disk full (error 101)\n"},
        {"flush", callIndex("flush", 0), 101, false,
         path + "Disk full (error 101); written but not flushed: fields 5, 15, 38\n"},
        // The size is measured once after the open, then again before each write.
        {"cut before the third write", callIndex("size", 3), std::nullopt, true,
         path + "the file changed size while it was being written; it was not extended; written: fields 5, 15; "
                "not written: field 38\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem fileSystem;
        fileSystem.files[kExecutable] = testing::makeSyntheticExecutable(kGameBuilds[0], 3);
        if (c.truncate) {
            fileSystem.beforeCall = [&, at = c.call](std::size_t call) {
                if (call == at) fileSystem.files[kExecutable].resize(4096);
            };
        } else {
            fileSystem.fault = FakeFileSystem::failing(c.call, c.code);
        }
        const testing::InProcessRun failed = run(fileSystem, kSet);
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, c.line);
        if (c.truncate) {
            EXPECT_EQ(fileSystem.files[kExecutable].size(), 4096u) << "never extended";
        }
    }
}

TEST(CliProgram, AWriteThatFallsShortSaysWhatBecameOfEachField) {
    // The set writes fields 5, 15 and 38, in that order; the k-th write moves one byte less than asked.
    const std::string path = "quelltide-cli: " + kFolder + ": Disk full (error 101); ";
    const std::string lines[] = {
        path + "partly written: field 5; not written: fields 15, 38\n",
        path + "written: field 5; partly written: field 15; not written: field 38\n",
        path + "written: fields 5, 15; partly written: field 38\n",
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        FakeFileSystem fileSystem;
        fileSystem.files[kExecutable] = testing::makeSyntheticExecutable(kGameBuilds[0], 3);
        fileSystem.fault = FakeFileSystem::failing(callIndex("write", k), std::nullopt);
        EXPECT_EQ(run(fileSystem, kSet).err, lines[k]);
    }
}

// A dry run of each writing command, --dry-run before or after PATH, against
// the same command run for real: the same exit status and lines, then the
// line of the dry run; the file opened for reading only, and no byte written.
TEST(CliProgram, ADryRunChecksAndSaysWhatTheCommandWouldAndWritesNothing) {
    const testing::GameFile original = testing::makeSyntheticExecutable(kGameBuilds[0], 3);
    struct Case {
        std::vector<std::string> arguments; // "--dry-run" goes in at `at`
        std::size_t at;
        std::string input;
    };
    const Case cases[] = {
        {{"set", kFolder, "5=200", "vehicles=120"}, 1, ""},
        {{"set", kFolder, "5=200", "vehicles=120"}, 4, ""},
        {{"set", "--hex", kFolder, "38=4142"}, 2, ""},
        {{"set", kFolder, "vehicles=10", "12=999"}, 3, ""},  // refused
        {{"set", "--force", kFolder, "vehicles=10"}, 1, ""}, // written over
        {{"set", kFolder, "5=abc"}, 2, ""},                  // a text that is no integer
        {{"set", "games/none", "5=1"}, 1, ""},               // no such file
        {{"reset", kFolder, "all"}, 3, ""},
        {{"apply", kFolder, "-"}, 2, "peds = 150\nmain.scm = x.scm\n"},
        {{"apply", "--force", kFolder, "-"}, 4, "vehicles = 200\n"},
        {{"apply", kFolder, "-"}, 1, "peds 1\n"},         // a preset that cannot be read
        {{"apply", kFolder, "-"}, 1, "vehicles = 200\n"}, // refused
    };
    for (const Case& c : cases) {
        std::vector<std::string> dry = c.arguments;
        dry.insert(dry.begin() + static_cast<std::ptrdiff_t>(c.at), "--dry-run");
        SCOPED_TRACE(::testing::PrintToString(dry));
        FakeFileSystem forReal;
        forReal.files[kExecutable] = original;
        const testing::InProcessRun real = testing::runInProcess(forReal, c.arguments, c.input);
        FakeFileSystem dryRun;
        dryRun.files[kExecutable] = original;
        const testing::InProcessRun ran = testing::runInProcess(dryRun, dry, c.input);

        EXPECT_EQ(ran.status, real.status);
        EXPECT_EQ(ran.out, real.out);
        EXPECT_EQ(ran.err, real.err + "quelltide-cli: nothing written (--dry-run)\n");
        EXPECT_EQ(real.status == 0, !forReal.writtenFiles.empty()) << "the command itself writes when it succeeds";
        EXPECT_TRUE(dryRun.openedForWriting.empty());
        EXPECT_EQ(std::count_if(dryRun.calls.begin(), dryRun.calls.end(),
                                [](const std::string& call) { return call.rfind("write", 0) == 0 || call == "flush"; }),
                  0);
        EXPECT_TRUE(dryRun.writtenFiles.empty());
        EXPECT_EQ(dryRun.files[kExecutable], original);
    }
}

} // namespace
} // namespace quelltide
