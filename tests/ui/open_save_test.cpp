// Open and Save from the real window, through the real file dialog, on real files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/executable/conversions.h"
#include "core/executable/field_table.h"
#include "tests/support/game_file.h"
#include "tests/support/same_content.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/shown_main_window.h"

namespace quelltide::testing {
namespace {

using ::testing::ElementsAreArray;

const std::wstring kOpened = L"Исполняемый файл открыт!!!";
const std::wstring kSaved = L"Все параметры записаны в EXE!!!";

// Runs its tests once for each executable layout, as the layout decides the file size and the
// field offsets. content is the image the file starts with, and the tests patch it or a copy to
// build what they expect on disk.
class OpenAndSave : public ShownMainWindow, public ::testing::WithParamInterface<Layout> {
protected:
    // Must stay above gameFile, whose initialiser takes its path from the folder: members are
    // initialised in the order of declaration.
    TempFolder folder;
    const std::filesystem::path gameFile = folder.path() / "gta3.exe";
    GameFile content{sizeOf(GetParam()), 7};

    void SetUp() override {
        // The base shows the window; without this call the override would replace that step.
        ShownMainWindow::SetUp();
        writeFile(gameFile, content);
    }

    // Opens `chosen` through the file dialog; the boxes seen.
    std::vector<SeenBox> open(const std::filesystem::path& chosen) {
        // Two answers in the order of the boxes: the path for the file dialog, then OK for the box
        // that reports the result.
        return clickAnswering("Button1", {Answer::chooseFile(chosen.wstring()), Answer::ok()});
    }

    // Builds the expected texts from the raw bytes at this layout's offsets, in the order of
    // kFields, which has to match the order of fieldTexts.
    void expectFieldsShow(const GameFile& file) {
        std::vector<std::wstring> expected;
        for (const Field& field : kFields)
            expected.push_back(
                ui::fieldTextToWide(displayText(field, file.read(field.offset(GetParam()), field.readWidth))));
        EXPECT_THAT(fieldTexts(), ElementsAreArray(expected));
    }

    // Saves with the check boxes set as given; the boxes seen.
    std::vector<SeenBox> save(bool limits, bool names) {
        setChecked("CheckBox1", limits);
        setChecked("CheckBox2", names);
        return clickAnswering("Button2", {Answer::ok()});
    }
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, OpenAndSave, ::testing::Values(Layout::Size246000, Layout::Size245000));

TEST_P(OpenAndSave, OpenAsksThroughTheFileDialogAndShowsEveryField) {
    // Any file of the folder will do: the executable beside it is opened.
    const auto boxes = open(folder.path() / "readme.txt");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].isFileDialog);
    EXPECT_EQ(boxes[0].caption, L"Выберите ваш проектный файл");
    EXPECT_EQ(boxes[1].caption, title);
    EXPECT_EQ(boxes[1].text, kOpened);
    EXPECT_FALSE(boxes[1].hasIcon);

    // The label shows the file that was chosen, not the executable that was opened, and opening
    // leaves the executable's bytes as they were.
    EXPECT_EQ(text("Label1"), (folder.path() / "readme.txt").wstring());
    expectFieldsShow(content);
    EXPECT_TRUE(IsWindowEnabled(control("Button2")));
    EXPECT_EQ(readFile(gameFile), content);
}

TEST_P(OpenAndSave, AFileInAFolderOfAnyNameOpensAndSaves) {
    // Characters that a Western system's ANSI code page lacks: Cyrillic, scripts
    // that Windows-1251 lacks as well, and one outside the Basic Multilingual Plane.
    for (const wchar_t* name : {L"Папка", L"Φάκελος 文件夹", L"\U0001F4C1 saves"}) {
        const std::filesystem::path file = folder.path() / name / "gta3.exe";
        SCOPED_TRACE(utf8Path(file));
        std::filesystem::create_directory(file.parent_path());
        writeFile(file, content);

        const auto boxes = open(file);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, kOpened);
        EXPECT_EQ(text("Label1"), file.wstring());
        expectFieldsShow(content);

        setText("Edit5", L"1234");
        EXPECT_EQ(save(true, false).size(), 1u);
        GameFile expected = content;
        // Fields 1 to 17 are the ones the first check box covers. Their bytes are worked out from
        // the texts now in the boxes, so the 1234 typed into field 5 is included.
        for (int field = 1; field <= 17; ++field) {
            const Field& limit = fieldByNumber(field);
            expected = patched(std::move(expected), limit.offset(GetParam()),
                               saveBytes(limit, ui::wideToFieldText(textOf(fieldBox(field)))));
        }
        EXPECT_TRUE(sameContent(readFile(file), expected));
        // Checks the expectation itself against fixed bytes: 1234 is 0x04D2, stored low byte first
        // as D2 04 00 00.
        EXPECT_EQ(expected.read(fieldByNumber(5).offset(GetParam()), 4), (Bytes{0xD2, 0x04, 0, 0}));
    }
}

TEST_P(OpenAndSave, SaveWritesWhatTheCheckBoxesChooseAndNothingElse) {
    ASSERT_EQ(open(gameFile).size(), 2u);
    // Carried from round to round, because the file keeps what earlier rounds wrote. The last
    // choice writes nothing, yet the box still reports success.
    GameFile expected = content;
    int round = 0;
    for (const FieldGroups choice :
         {FieldGroups{true, false}, FieldGroups{false, true}, FieldGroups{true, true}, FieldGroups{false, false}}) {
        SCOPED_TRACE("round " + std::to_string(++round));
        for (const Field& field : kFields) {
            // Texts differ by round and field, so a stale or misplaced write shows up: in round 2
            // field 5 gets -2005 and field 18 gets R2\F18.
            const std::string newText = field.group() == FieldGroup::Limits
                                            ? std::to_string(-1000 * round - field.number)
                                            : "R" + std::to_string(round) + "\\F" + std::to_string(field.number);
            setFieldBoxText(field.number, win32::toUtf16(newText));
            if (choice.includes(field.group()))
                expected = patched(std::move(expected), field.offset(GetParam()), saveBytes(field, newText));
        }
        const auto boxes = save(choice.limits, choice.names);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kSaved);
        EXPECT_EQ(boxes[0].caption, title);
        EXPECT_TRUE(readFile(gameFile) == expected);
    }
}

TEST_P(OpenAndSave, ATextThatIsNotAnIntegerShowsTheErrorBoxAndTheWindowGoesOn) {
    ASSERT_EQ(open(gameFile).size(), 2u);
    setText("Edit5", L"abc");
    const auto boxes = save(true, true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, title);
    EXPECT_EQ(boxes[0].text, L"'abc' is not a valid integer value.");
    EXPECT_TRUE(boxes[0].hasIcon);
    // One bad number keeps the whole save from reaching the file, the names included.
    EXPECT_EQ(readFile(gameFile), content);

    // The next command runs as usual.
    setText("Edit5", L"77");
    const auto again = save(true, false);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, kSaved);
    // Field 5 is the one difference, so the other limits, saved as they were displayed, give back
    // their original bytes.
    EXPECT_TRUE(readFile(gameFile) ==
                patched(content, fieldByNumber(5).offset(GetParam()), saveBytes(fieldByNumber(5), "77")));
}

TEST_P(OpenAndSave, AFolderWithoutTheExecutableShowsFileNotFound) {
    // Fills the boxes first, so that the 512 checked in Edit1 below shows that a failed open
    // leaves them alone. The label does change to the chosen path.
    click("Button25");
    TempFolder empty;
    const std::filesystem::path chosen = empty.path() / "gta3.exe";
    const auto boxes = clickAnswering("Button1", {Answer::chooseFile(chosen.wstring())});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"File not found.");
    EXPECT_EQ(boxes[1].caption, title);
    EXPECT_TRUE(boxes[1].hasIcon);
    EXPECT_EQ(text("Label1"), chosen.wstring());
    EXPECT_EQ(text("Edit1"), L"512");
    EXPECT_FALSE(IsWindowEnabled(control("Button2")));
}

// Windows refuses to open a folder as a file, and the window says so in its words.
TEST_P(OpenAndSave, AFolderNamedLikeTheExecutableShowsFileAccessDenied) {
    TempFolder game;
    // The name exists but belongs to a folder, so this open fails with another error than the
    // missing file above.
    std::filesystem::create_directory(game.path() / "gta3.exe");
    writeFile(game.path() / "readme.txt", Bytes{'x'});
    const auto boxes = clickAnswering("Button1", {Answer::chooseFile((game.path() / "readme.txt").wstring())});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"File access denied.");
    EXPECT_TRUE(boxes[1].hasIcon);
    EXPECT_FALSE(IsWindowEnabled(control("Button2")));
}

TEST_P(OpenAndSave, NameSlotsOfHighBytesSurviveOpenThenSave) {
    // Every byte from 0x80 to 0xFF, none zero, across the name slots.
    int next = 0x80;
    for (const Field& field : kFields) {
        if (field.group() != FieldGroup::Names) continue;
        Bytes slot(field.readWidth);
        for (auto& byte : slot) {
            byte = static_cast<std::uint8_t>(next);
            // Runs on from one slot into the next and goes back to 0x80 after 0xFF. With no zero
            // byte, a name fills its slot to the end without a terminator.
            next = next == 0xFF ? 0x80 : next + 1;
        }
        content = patched(std::move(content), field.offset(GetParam()), slot);
    }
    // SetUp wrote the earlier content, so the patched image has to replace it before the open.
    writeFile(gameFile, content);
    ASSERT_EQ(open(gameFile).size(), 2u);
    expectFieldsShow(content);
    EXPECT_EQ(save(true, true).size(), 1u);
    EXPECT_TRUE(readFile(gameFile) == content);
}

TEST_F(ShownMainWindow, ALongPathIsCutOffByTheTopBarAndTheWindowKeepsItsSize) {
    RECT before{};
    GetWindowRect(form.hwnd(), &before);
    // 312 characters, longer than MAX_PATH. fileChosen gets the path directly, so no such file or
    // dialog is needed.
    const std::string path = "C:\\" + std::string(300, 'x') + "\\gta3.exe";
    form.fileChosen(path);
    EXPECT_EQ(text("Label1"), win32::toUtf16(path));
    RECT label{}, bar{}, after{};
    GetWindowRect(control("Label1"), &label);
    GetWindowRect(control("GroupBox1"), &bar);
    GetWindowRect(form.hwnd(), &after);
    EXPECT_GT(label.right, bar.right) << "the label holds the whole path";
    EXPECT_EQ(GetParent(control("Label1")), control("GroupBox1")) << "which clips it at its edge";
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(ShownMainWindow, TypedCharactersComeBackAsWindows1251Bytes) {
    setText("Edit18", L"Ж\u20AC\u4E2D\U0001F600!");
    // The first two characters exist in Windows-1251 as C6 and 88; the Chinese character and the
    // emoji, a surrogate pair, become one question mark each. The literal is split because two
    // question marks and an exclamation mark in a row form a trigraph.
    EXPECT_EQ(form.fieldText(18), "\xC6\x88?"
                                  "?!");
    // 0x98 has no character in Windows-1251 and comes out as the control code U+0098, while 0xFF
    // is the last letter of the alphabet.
    form.setFieldText(19, "\x98\xFF");
    EXPECT_EQ(text("Edit19"), L"\u0098я");
}

} // namespace
} // namespace quelltide::testing
