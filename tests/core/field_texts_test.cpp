#include "core/field_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/errors.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/sparse_file.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::patched;
using testing::sameContent;
using testing::SparseFile;

class SaveFieldTexts : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    WorkingFile file{fileSystem};
    const SparseFile original{kSizeOf245000Build, 5};

    void SetUp() override {
        fileSystem.files["game/gta3.exe"] = original;
        file.open("game/gta3.exe");
        fileSystem.calls.clear();
    }

    void save(const FieldTextSource& textOf, std::optional<std::uint64_t> recordedSize = kSizeOf245000Build) {
        saveFieldTexts(file, recordedSize, textOf, [&] { fileSystem.calls.push_back("beforeClose"); });
    }
    const SparseFile& content() { return fileSystem.files["game/gta3.exe"]; }
};

std::string seekTo(int field) {
    return "seek " + std::to_string(fieldByNumber(field).offset245000);
}

TEST_F(SaveFieldTexts, WritesOnlyTheGivenFieldsInFieldNumberOrderThenClosesAfterTheHook) {
    save([](const Field& field) -> std::optional<std::string> {
        if (field.number == 22 || field.number == 6) return "7";
        if (field.number == 38) return "";
        return std::nullopt;
    });

    EXPECT_EQ(fileSystem.calls,
              (std::vector<std::string>{"close", "open game/gta3.exe", "size", seekTo(6), "write 1", seekTo(22),
                                        "write 16", seekTo(38), "write 16", "beforeClose", "close"}));
    SparseFile expected = patched(original, fieldByNumber(6).offset245000, {7});
    expected = patched(expected, fieldByNumber(22).offset245000, saveBytes(fieldByNumber(22), "7"));
    expected = patched(expected, fieldByNumber(38).offset245000, Bytes(16, 0));
    EXPECT_TRUE(sameContent(content(), expected));
    EXPECT_FALSE(file.isOpen());
}

TEST_F(SaveFieldTexts, ARefusedTextEndsItBeforeTheFileIsTouched) {
    std::vector<int> asked;
    EXPECT_THROW(save([&](const Field& field) -> std::optional<std::string> {
                     asked.push_back(field.number);
                     return field.number == 5 ? "abc" : "1";
                 }),
                 ConvertError);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5})) << "texts are asked for in field-number order";
    EXPECT_TRUE(fileSystem.calls.empty());
    EXPECT_TRUE(sameContent(content(), original));
}

TEST_F(SaveFieldTexts, AFileWithoutTheRecordedSupportedSizeIsRefusedAndClosed) {
    EXPECT_THROW(save([](const Field&) { return std::optional<std::string>("1"); }, kSizeOf246000Build),
                 FileChangedError);
    EXPECT_TRUE(sameContent(content(), original));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(fileSystem.calls.back(), "close");
    EXPECT_EQ(std::count(fileSystem.calls.begin(), fileSystem.calls.end(), "beforeClose"), 0);
}

TEST_F(SaveFieldTexts, NoRecordedSizeTouchesNeitherTheTextsNorTheFile) {
    bool asked = false;
    EXPECT_THROW(save(
                     [&](const Field&) {
                         asked = true;
                         return std::optional<std::string>("1");
                     },
                     std::nullopt),
                 OpenUnfinishedError);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(fileSystem.calls.empty());
    EXPECT_TRUE(sameContent(content(), original));
    EXPECT_TRUE(file.isOpen()) << "the file stays as the Open left it";
}

} // namespace
} // namespace quelltide
