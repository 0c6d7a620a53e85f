/*
 * Checks saving in two stages: planWrites turns field texts into a list of field number, offset
 * and bytes, and applyPlan carries such a list out on an open WorkingFile. The planning tests need
 * no file, because all conversion is done before a plan exists. The applying tests run on a fake
 * file system that logs its calls in order, and they pick the point of a fault or a cut by its
 * index in that log. How far the writes had come is then read from the thrown error.
 */
#include "core/executable/write_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "core/executable/failures.h"
#include "core/platform/errors.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/same_content.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::patched;
using testing::sameContent;

// The map is captured by value, so the source outlives the argument. A number missing from the map
// gives nullopt, which leaves that field out of the plan.
FieldTextSource texts(std::map<int, std::string> byNumber) {
    return [byNumber](const Field& field) -> std::optional<std::string> {
        const auto text = byNumber.find(field.number);
        if (text == byNumber.end()) return std::nullopt;
        return text->second;
    };
}

TEST(WritePlan, HoldsTheGivenFieldsInFieldNumberOrderAtTheirOffsetsInTheLayout) {
    const FieldTextSource source = texts({{38, ""}, {6, "300"}, {22, "models\\txd.img"}, {3, "-1"}});
    // 300 is 0x12C, and field 6 is one byte wide, so its low byte 0x2C is kept. Field 38 follows
    // field 22 although its offset is the lower one: the order is by number, not by position in
    // the file.
    EXPECT_EQ(planWrites(Layout::Size245000, source),
              (WritePlan{{3, 0xa186f, {0xFF, 0xFF, 0xFF, 0xFF}},
                         {6, 0xa18c6, {0x2C}},
                         {22, 0x217410, saveBytes(fieldByNumber(22), "models\\txd.img")},
                         {38, 0x20ed5d, Bytes(16, 0)}}));
    EXPECT_EQ(planWrites(Layout::Size246000, source).front().offset, 0xa177fu);
    EXPECT_TRUE(planWrites(Layout::Size246000, texts({})).empty());
}

TEST(WritePlan, AsksForEveryTextInFieldNumberOrderAndConvertsThemAllBeforeAnyWrite) {
    std::vector<int> asked;
    EXPECT_THROW(planWrites(Layout::Size246000,
                            [&](const Field& field) -> std::optional<std::string> {
                                asked.push_back(field.number);
                                return field.number == 5 ? "abc" : "1";
                            }),
                 ConvertError);
    // Field 5 fails before field 6 is asked for, so a text is converted as soon as it is fetched.
    // Fetching all the texts first would leave every field number in this list.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(WritePlan, TakesTheTextsOfTheChosenGroupsOnly) {
    const FieldTextSource everyText = [](const Field& field) { return std::optional<std::string>(field.key); };
    for (const FieldGroups groups : {FieldGroups{}, FieldGroups{true, false}, FieldGroups{false, true}}) {
        const FieldTextSource chosen = textsOfGroups(groups, everyText);
        for (const Field& field : kFields)
            EXPECT_EQ(chosen(field).has_value(), groups.includes(field.group())) << field.number;
    }
}

class ApplyPlan : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    WorkingFile file{fileSystem};
    const GameFile original{0x245000, 5};
    // Steps 1 and 3 overlap at 0x200, so the result depends on the order: 1, 2, 3 becomes 5, 2, 3.
    // Sorting by offset or merging steps would show in the logged calls.
    const WritePlan plan{{1, 0x200, {1, 2, 3}}, {2, 0x100, {4}}, {3, 0x200, {5}}};

    void SetUp() override {
        fileSystem.files["game/gta3.exe"] = original;
        file.open("game/gta3.exe");
        // Drops the calls made by opening, so that index 0 in the log is the first call of
        // applyPlan.
        fileSystem.calls.clear();
    }
    const GameFile& content() { return fileSystem.files["game/gta3.exe"]; }
};

TEST_F(ApplyPlan, ChecksTheSizeBeforeEachWriteThenFlushesAndChecksItAgainLeavingTheFileOpen) {
    applyPlan(file, plan, original.size());

    // The size checks stand at indexes 0, 3, 6 and 10, which the test of a cut file below relies
    // on.
    EXPECT_EQ(fileSystem.calls, (std::vector<std::string>{"size", "seek 512", "write 3", "size", "seek 256", "write 1",
                                                          "size", "seek 512", "write 1", "flush", "size"}));
    EXPECT_TRUE(sameContent(content(), patched(patched(original, 0x200, {5, 2, 3}), 0x100, {4})));
    EXPECT_TRUE(file.isOpen());
}

TEST_F(ApplyPlan, AnEmptyPlanTouchesNothingNotEvenAFlush) {
    applyPlan(file, {}, original.size());
    EXPECT_TRUE(fileSystem.calls.empty());
}

// What became of each field, as the failure tells it: written whole, in
// part, not at all, and whether the flush failed; none when it is not partial.
using Progress = std::tuple<std::vector<int>, std::vector<int>, std::vector<int>, bool>;
// The cast starts from Error because both IoError and FileChangedError are passed in. An error
// that carries no progress gives nullopt, which differs from a progress with empty lists.
std::optional<Progress> progressOf(const Error& error) {
    const auto* interrupted = dynamic_cast<const WritesInterrupted*>(&error);
    if (!interrupted) return std::nullopt;
    const WriteProgress& progress = interrupted->progress();
    return Progress{progress.written, progress.partlyWritten, progress.notWritten, progress.unflushed};
}

TEST_F(ApplyPlan, AFailureAfterAByteWasWrittenSaysWhatBecameOfEachField) {
    const struct {
        const char* failingCall; // the first call of this name fails
        int skip;                // after so many of them
        std::optional<int> code; // with this I/O error; none: it moves one byte less than asked
        std::optional<Progress> progress;
    } cases[] = {
        {"write 3", 0, 28, std::nullopt}, // the first write: nothing written, a plain I/O error
        {"write 3", 0, std::nullopt, Progress{{}, {1}, {2, 3}, false}},
        {"write 1", 0, 28, Progress{{1}, {}, {2, 3}, false}},
        {"write 1", 0, std::nullopt, Progress{{1}, {}, {2, 3}, false}}, // one byte less of one is none of it
        {"seek 512", 1, 28, Progress{{1, 2}, {}, {3}, false}},
        {"flush", 0, 28, Progress{{1, 2, 3}, {}, {}, true}}, // every byte written, none of it known to be on the disk
        {"size", 3, 28, Progress{{1, 2, 3}, {}, {}, false}}, // the look after the flush
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failingCall) + " after " + std::to_string(c.skip) + (c.code ? "" : ", short"));
        applyPlan(file, plan, original.size());
        std::size_t failing = 0;
        // Finds the index of the failing call in the log of an undisturbed run. For "seek 512"
        // after 1, the matches are at 1 and 7; the loop leaves 8, and the step back gives 7.
        for (int seen = -1; seen < c.skip; ++failing)
            if (fileSystem.calls.at(failing) == c.failingCall) ++seen;
        --failing;
        // The undisturbed run has already changed the file, so the run with the fault needs the
        // original content again.
        fileSystem.files["game/gta3.exe"] = original;
        fileSystem.calls.clear();
        fileSystem.fault = FakeFileSystem::failing(failing, c.code);

        try {
            applyPlan(file, plan, original.size());
            ADD_FAILURE() << "the plan ran through";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code ? *c.code : IoError::kDiskFull);
            EXPECT_EQ(progressOf(error), c.progress);
        }
        // The failing call is the last one: no later step, flush or size check follows it.
        EXPECT_EQ(fileSystem.calls.size(), failing + 1);
        fileSystem.fault.reset();
        fileSystem.calls.clear();
    }
}

TEST_F(ApplyPlan, AFileCutByAnotherProgramIsNeverExtendedAndTheCutIsReported) {
    // Each size check of the plan, the one after the flush included, with the
    // fields written whole before it.
    const std::pair<std::size_t, std::optional<Progress>> sizeChecks[] = {{0, std::nullopt},
                                                                          {3, Progress{{1}, {}, {2, 3}, false}},
                                                                          {6, Progress{{1, 2}, {}, {3}, false}},
                                                                          {10, Progress{{1, 2, 3}, {}, {}, false}}};
    // The step at 0x100 would still fit into 0x150 bytes, yet it is refused as well: a changed
    // size stops the plan even where the write would not extend the file.
    constexpr std::uint64_t kCutSize = 0x150;
    for (const auto& [check, progress] : sizeChecks) {
        SCOPED_TRACE("cut before call " + std::to_string(check));
        fileSystem.files["game/gta3.exe"] = original;
        fileSystem.calls.clear();
        // The init capture copies the index, since C++17 does not let a lambda capture a
        // structured binding directly.
        fileSystem.beforeCall = [&, at = check](std::size_t call) {
            if (call == at) fileSystem.files["game/gta3.exe"].resize(kCutSize);
        };

        try {
            applyPlan(file, plan, original.size());
            ADD_FAILURE() << "the plan ran through";
        } catch (const FileChangedError& error) {
            EXPECT_EQ(progressOf(error), progress);
        }
        EXPECT_EQ(fileSystem.calls.size(), check + 1);
        EXPECT_EQ(fileSystem.calls.at(check), "size");
        EXPECT_EQ(content().size(), kCutSize);
    }
}

TEST_F(ApplyPlan, RefusesAWriteThatWouldEndPastTheCheckedSizeBeforeAnyCall) {
    // 0x1ff plus 2 bytes ends at 0x201, one past the given size. The argument alone decides this,
    // so not even the size is asked for.
    EXPECT_THROW(applyPlan(file, {{1, 0x1ff, {1, 2}}}, 0x200), FileChangedError);
    EXPECT_TRUE(fileSystem.calls.empty());
    EXPECT_TRUE(sameContent(content(), original));
}

} // namespace
} // namespace quelltide
