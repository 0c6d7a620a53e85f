// The CLI's commands on an in-memory file system that logs every platform
// call: which calls each makes, and where a failure stops it.

#include "cli/patching.h"

#include <gtest/gtest.h>

#include "core/executable/conversions.h"
#include "core/executable/failures.h"
#include "core/executable/game_builds.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/same_content.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::sameContent;

using Calls = std::vector<std::string>;

const std::string kFolder = "games/gta3";
const std::string kExecutable = "games/gta3/gta3.exe";

Calls concat(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A seek to each field's offset in `layout`, each followed by a read of its
// read width or a write of its write width.
Calls fieldCalls(Layout layout, const std::vector<int>& fields, bool write) {
    Calls calls;
    for (const int number : fields) {
        const Field& field = fieldByNumber(number);
        // Each write first looks that the file still has the size checked.
        if (write) calls.push_back("size");
        calls.push_back("seek " + std::to_string(field.offset(layout)));
        calls.push_back((write ? "write " : "read ") + std::to_string(write ? field.writeWidth : field.readWidth));
    }
    // The writes reach the disk, and the size is checked once more.
    if (write && !fields.empty()) calls.insert(calls.end(), {"flush", "size"});
    return calls;
}

std::vector<int> allFields() {
    std::vector<int> numbers;
    for (const Field& field : kFields)
        numbers.push_back(field.number);
    return numbers;
}

class CliSteps : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    const GameFile original{testing::makeSyntheticExecutable(kGameBuilds[0], 11)};
    const Layout layout = Layout::Size246000;

    void SetUp() override { fileSystem.files[kExecutable] = original; }
    const GameFile& content() { return fileSystem.files[kExecutable]; }

    // The reads that inspect the executable right after it is opened and measured.
    Calls inspectionCalls() const {
        const ByteRange sites = poolSiteRange(layout);
        return {"read " + std::to_string(kPeHeadSize), "seek " + std::to_string(sites.offset),
                "read " + std::to_string(sites.size)};
    }
};

TEST_F(CliSteps, ShowListsTheFolderOnceThenReadsEveryFieldInOneOpen) {
    const cli::ExecutableFields read = cli::readFields(fileSystem, kFolder);
    ASSERT_EQ(read.values.size(), kFields.size());
    EXPECT_EQ(read.path, kExecutable);
    EXPECT_EQ(read.build, &kGameBuilds[0]);
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"},
                                        fieldCalls(layout, allFields(), false),
                                        {"close"}}));
    EXPECT_EQ(fileSystem.openFiles, 0);
}

TEST_F(CliSteps, CheckReadsTheHeadEveryPoolSiteTheLevelFileNamesAndThePoolLimitsInOneOpen) {
    const cli::Inspection inspection = cli::checkExecutable(fileSystem, kFolder);
    ASSERT_TRUE(inspection.recognition.build);
    EXPECT_EQ(inspection.recognition.build->id, "1.0");
    // The level files' names as the game reads them: DATA\DEFAULT.DAT fills its
    // slot and runs on to the zero after it.
    const std::uint32_t defaultDat = fieldByNumber(24).offset(layout);
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"},
                                        inspectionCalls(),
                                        {"seek " + std::to_string(defaultDat), "read 16",
                                         "seek " + std::to_string(defaultDat + 16), "read 16"},
                                        fieldCalls(layout, {25, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false),
                                        {"close"},
                                        // The data files are looked for only once the executable is closed.
                                        {"list " + kFolder + "/"}}));
    EXPECT_EQ(fileSystem.openFiles, 0);
    ASSERT_TRUE(inspection.map);
    EXPECT_FALSE(inspection.map->report.holdsDataFiles);
}

TEST_F(CliSteps, SetOpensTheFileOnceMeasuresItOnceChecksItAndWritesOnlyTheNamedFields) {
    const std::map<int, std::string> texts = {{38, "y"}, {5, "1"}, {6, "20"}, {18, "x"}};
    EXPECT_EQ(cli::writeFields(fileSystem, kFolder, texts, {}), std::vector<std::string>{});
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"},
                                        inspectionCalls(),
                                        fieldCalls(layout, {5, 6, 18, 38}, true),
                                        {"close"}}));
    EXPECT_EQ(fileSystem.openFiles, 0);
    GameFile expected = original;
    for (const auto& [number, text] : texts)
        expected = patched(expected, fieldByNumber(number).offset(layout), saveBytes(fieldByNumber(number), text));
    EXPECT_TRUE(sameContent(content(), expected));
}

TEST_F(CliSteps, ATextThatIsNoIntegerStopsSetBeforeItReadsMoreEvenWithForce) {
    for (const bool force : {false, true}) {
        fileSystem.calls.clear();
        EXPECT_THROW(cli::writeFields(fileSystem, kFolder, {{5, "1"}, {6, "abc"}}, {force, false}), ConvertError);
        EXPECT_EQ(fileSystem.calls, (Calls{"list " + kFolder, "open " + kExecutable, "size"}));
        EXPECT_EQ(fileSystem.openFiles, 0);
        EXPECT_TRUE(sameContent(content(), original));
    }
}

TEST_F(CliSteps, AProblemStopsSetAfterTheChecksAndForceWritesOverIt) {
    const std::map<int, std::string> texts = {{6, "0"}, {12, "300"}};
    try {
        cli::writeFields(fileSystem, kFolder, texts, {});
        ADD_FAILURE() << "nothing refused";
    } catch (const cli::WriteRefused& refused) {
        EXPECT_EQ(refused.problems().size(), 2u);
    }
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"}, inspectionCalls()}));
    EXPECT_EQ(fileSystem.openFiles, 0);
    EXPECT_TRUE(sameContent(content(), original));

    fileSystem.calls.clear();
    EXPECT_EQ(cli::writeFields(fileSystem, kFolder, texts, {true, false}).size(), 2u);
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"},
                                        inspectionCalls(),
                                        fieldCalls(layout, {6, 12}, true),
                                        {"close"}}));
    EXPECT_EQ(content().read(fieldByNumber(12).offset(layout), 1), Bytes{44}) << "300 keeps its low byte";
}

TEST_F(CliSteps, AnExecutableNamedByItsOwnPathIsNotLookedForInAFolder) {
    cli::writeFields(fileSystem, kExecutable, {{5, "1"}}, {});
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kExecutable, "open " + kExecutable, "size"},
                                        inspectionCalls(),
                                        fieldCalls(layout, {5}, true),
                                        {"close"}}));
}

} // namespace
} // namespace quelltide
