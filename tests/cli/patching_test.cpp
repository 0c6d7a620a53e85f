// The CLI's commands on an in-memory file system that logs every platform
// call: which calls each makes, and where a failure stops it.

#include "cli/patching.h"

#include <gtest/gtest.h>

#include "core/conversions.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/sparse_file.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::sameContent;
using testing::SparseFile;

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
        calls.push_back("seek " + std::to_string(field.offset(layout)));
        calls.push_back((write ? "write " : "read ") + std::to_string(write ? field.writeWidth : field.readWidth));
    }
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
    const SparseFile original{kSizeOf246000Build, 11};
    const Layout layout = Layout::Size246000;

    void SetUp() override { fileSystem.files[kExecutable] = original; }
    const SparseFile& content() { return fileSystem.files[kExecutable]; }
};

TEST_F(CliSteps, ShowListsTheFolderOnceThenReadsEveryFieldInOneOpen) {
    const auto values = cli::readFields(fileSystem, kFolder);
    ASSERT_EQ(values.size(), kFields.size());
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"},
                                        fieldCalls(layout, allFields(), false),
                                        {"close"}}));
    EXPECT_EQ(fileSystem.openFiles, 0);
}

TEST_F(CliSteps, SetOpensTheFileOnceMeasuresItOnceAndWritesOnlyTheNamedFields) {
    cli::writeFields(fileSystem, kFolder, {{38, "y"}, {5, "1"}, {6, "2"}, {18, "x"}});
    EXPECT_EQ(fileSystem.calls, concat({{"list " + kFolder, "open " + kExecutable, "size"},
                                        fieldCalls(layout, {5, 6, 18, 38}, true),
                                        {"close"}}));
    EXPECT_EQ(fileSystem.openFiles, 0);
    SparseFile expected = original;
    for (const auto& [number, text] : std::map<int, std::string>{{5, "1"}, {6, "2"}, {18, "x"}, {38, "y"}})
        expected = patched(expected, fieldByNumber(number).offset(layout), saveBytes(fieldByNumber(number), text));
    EXPECT_TRUE(sameContent(content(), expected));
}

TEST_F(CliSteps, ARefusedTextStopsSetBeforeItsFirstWriteAndReleasesTheFile) {
    EXPECT_THROW(cli::writeFields(fileSystem, kFolder, {{5, "1"}, {6, "abc"}}), ConvertError);
    EXPECT_EQ(fileSystem.calls, (Calls{"list " + kFolder, "open " + kExecutable, "size"}));
    EXPECT_EQ(fileSystem.openFiles, 0);
    EXPECT_TRUE(sameContent(content(), original));
}

TEST_F(CliSteps, AnExecutableNamedByItsOwnPathIsNotLookedForInAFolder) {
    cli::writeFields(fileSystem, kExecutable, {{5, "1"}});
    EXPECT_EQ(
        fileSystem.calls,
        concat({{"list " + kExecutable, "open " + kExecutable, "size"}, fieldCalls(layout, {5}, true), {"close"}}));
}

} // namespace
} // namespace quelltide
