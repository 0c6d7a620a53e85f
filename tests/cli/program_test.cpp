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
const std::vector<std::string> kSet = {"set", kFolder, "5=200", "14=999", "38=newname"};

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
         path + "I/O error 28; written: field 5; not written: fields 14, 38\n"},
        {"first write", callIndex("write", 0), 101, false, path + "Disk full (error 101)\n"},
        {"flush", callIndex("flush", 0), 101, false,
         path + "Disk full (error 101); written but not flushed: fields 5, 14, 38\n"},
        // The size is measured once after the open, then again before each write.
        {"cut before the third write", callIndex("size", 3), std::nullopt, true,
         path + "the file changed size while it was being written; it was not extended; written: fields 5, 14; "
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
    // The set writes fields 5, 14 and 38, in that order; the k-th write moves one byte less than asked.
    const std::string path = "quelltide-cli: " + kFolder + ": Disk full (error 101); ";
    const std::string lines[] = {
        path + "partly written: field 5; not written: fields 14, 38\n",
        path + "written: field 5; partly written: field 14; not written: field 38\n",
        path + "written: fields 5, 14; partly written: field 38\n",
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        FakeFileSystem fileSystem;
        fileSystem.files[kExecutable] = testing::makeSyntheticExecutable(kGameBuilds[0], 3);
        fileSystem.fault = FakeFileSystem::failing(callIndex("write", k), std::nullopt);
        EXPECT_EQ(run(fileSystem, kSet).err, lines[k]);
    }
}

} // namespace
} // namespace quelltide
