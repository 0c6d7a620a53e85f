/*
 * Follows field texts on their way into the file. planWrites asks a source for the text of a field
 * and turns each answer into a step of offset and bytes, and applyPlan then seeks and writes step
 * by step. The tests of the second part use a fake file system whose call log shows the order of
 * the work and whose fault can stop it at a chosen call.
 */
#include "core/field_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/errors.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::patched;
using testing::sameContent;

FieldTextSource texts(std::map<int, std::string> byNumber) {
    return [byNumber](const Field& field) -> std::optional<std::string> {
        const auto text = byNumber.find(field.number);
        if (text == byNumber.end()) return std::nullopt;
        return text->second;
    };
}

TEST(WritePlan, HoldsTheGivenFieldsInFieldNumberOrderAtTheirOffsetsInTheLayout) {
    const FieldTextSource source = texts({{38, ""}, {6, "300"}, {22, "models\\txd.img"}, {3, "-1"}});
    // The steps carry no field number, so their position in the plan is the one trace of the field
    // order. It shows in the last two: 0x217410 comes before the lower 0x20ed5d.
    EXPECT_EQ(planWrites(Layout::Size245000, source),
              (WritePlan{{0xa186f, {0xFF, 0xFF, 0xFF, 0xFF}},
                         {0xa18c6, {0x2C}},
                         {0x217410, saveBytes(fieldByNumber(22), "models\\txd.img")},
                         {0x20ed5d, Bytes(16, 0)}}));
    EXPECT_EQ(planWrites(Layout::Size246000, source).front().offset, 0xa177fu);
    EXPECT_TRUE(planWrites(Layout::Size246000, texts({})).empty());
}

TEST(WritePlan, AsksForEveryTextInFieldNumberOrderAndConvertsThemAllBeforeAnyWrite) {
    std::vector<int> asked;
    // planWrites is given no file, so a text that does not convert ends the save while the file is
    // still untouched.
    EXPECT_THROW(planWrites(Layout::Size246000,
                            [&](const Field& field) -> std::optional<std::string> {
                                asked.push_back(field.number);
                                return field.number == 5 ? "abc" : "1";
                            }),
                 ConvertError);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(WritePlan, TakesTheTextsOfTheChosenGroupsOnly) {
    // This source has an answer for any field, so a nullopt from the chosen source can come from
    // the group filter alone.
    const FieldTextSource everyText = [](const Field& field) { return std::optional<std::string>(field.name); };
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
    // The third step rewrites the first byte of the first one, which makes a changed order visible
    // in the content.
    const WritePlan plan{{0x200, {1, 2, 3}}, {0x100, {4}}, {0x200, {5}}};

    void SetUp() override {
        fileSystem.files["game/gta3.exe"] = original;
        file.open("game/gta3.exe");
        fileSystem.calls.clear();
    }
    const GameFile& content() { return fileSystem.files["game/gta3.exe"]; }
};

TEST_F(ApplyPlan, PositionsAndWritesEachStepInTheOrderGivenAndLeavesTheFileOpen) {
    applyPlan(file, plan);

    EXPECT_EQ(fileSystem.calls,
              (std::vector<std::string>{"seek 512", "write 3", "seek 256", "write 1", "seek 512", "write 1"}));
    EXPECT_TRUE(sameContent(content(), patched(patched(original, 0x200, {5, 2, 3}), 0x100, {4})));
    EXPECT_TRUE(file.isOpen());
}

TEST_F(ApplyPlan, StopsAtTheFirstFailingStep) {
    // The second write, the first of one byte, as an undisturbed run makes it.
    applyPlan(file, plan);
    const auto secondWrite = std::find(fileSystem.calls.begin(), fileSystem.calls.end(), "write 1");
    ASSERT_NE(secondWrite, fileSystem.calls.end());
    // This is index 3, after "seek 512", "write 3" and "seek 256".
    const auto failing = static_cast<std::size_t>(secondWrite - fileSystem.calls.begin());
    // Without the original content, the 4 that the undisturbed run left at 0x100 would look like a
    // write made by the failing run.
    fileSystem.files["game/gta3.exe"] = original;
    fileSystem.calls.clear();
    fileSystem.fault = FakeFileSystem::Fault{failing, std::nullopt}; // it moves nothing

    EXPECT_THROW(applyPlan(file, plan), IoError);

    EXPECT_EQ(fileSystem.calls.size(), failing + 1);
    // The first step stays in the file, as nothing is rolled back. Its first byte is still 1 and
    // not 5, so the third step was not reached.
    EXPECT_TRUE(sameContent(content(), patched(original, 0x200, {1, 2, 3})));
}

} // namespace
} // namespace quelltide
