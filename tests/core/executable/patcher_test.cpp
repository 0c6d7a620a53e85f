#include "core/executable/patcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/executable/failures.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/recording_window.h"
#include "tests/support/same_content.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::patched;
using testing::readFile;
using testing::RecordingWindow;
using testing::sizeOf;
using testing::TempFolder;
using testing::writeFile;

Bytes slice(const GameFile& content, std::uint32_t offset, std::size_t width) {
    return content.read(offset, width);
}

std::vector<std::string> fieldCalls(const char* call, int first, int last) {
    std::vector<std::string> calls;
    for (int n = first; n <= last; ++n)
        calls.push_back(call + std::string(" ") + std::to_string(n));
    return calls;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

template <typename Action> std::string errorMessage(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

// Open and Save on a real game executable of each supported size.
class PatcherOnDisk : public ::testing::TestWithParam<Layout> {
protected:
    TempFolder folder;
    RecordingWindow window;
    Patcher patcher{window, platformFileSystem()};
    GameFile original{sizeOf(GetParam()), 2024};

    std::filesystem::path exe() const { return folder.path() / "gta3.exe"; }
    std::uint32_t offset(int field) const { return fieldByNumber(field).offset(GetParam()); }
    GameFile onDisk() const { return readFile(exe()); }

    void SetUp() override {
        writeFile(exe(), original);
        window.choice = folder.file("gta3.exe");
    }

    void openAndClearLog() {
        patcher.open();
        window.log.clear();
        window.notices.clear();
    }
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, PatcherOnDisk, ::testing::Values(Layout::Size246000, Layout::Size245000),
                         [](const auto& info) {
                             return info.param == Layout::Size246000 ? "Size246000" : "Size245000";
                         });

TEST_P(PatcherOnDisk, OpenShowsEveryFieldOfTheFileAfterTheOpenedMessage) {
    patcher.open();

    for (const Field& field : kFields)
        EXPECT_EQ(window.field(field.number),
                  displayText(field, slice(original, offset(field.number), field.readWidth)))
            << field.number;
    EXPECT_EQ(window.log, concat({{"chooseFile", "fileChosen " + folder.file("gta3.exe"), "fileOpened"},
                                  fieldCalls("setFieldText", 1, 38),
                                  {"openFinished"}}));
    EXPECT_TRUE(window.saveEnabled);
    EXPECT_EQ(patcher.layout(), GetParam());
    EXPECT_TRUE(patcher.workingFile().isOpen());
    EXPECT_EQ(onDisk(), original);
}

TEST_P(PatcherOnDisk, OpenPresetsTheFileChoiceWithTheLastChoiceAndWorksOnItsFolder) {
    writeFile(folder.path() / "readme.txt", Bytes{'x'});
    window.choice = folder.file("readme.txt");
    patcher.open();
    EXPECT_EQ(patcher.workingFile().path(), folder.file("gta3.exe")) << "the folder counts, not the chosen name";
    window.choice = folder.file("gta3.exe");
    patcher.open();

    EXPECT_EQ(window.presetPaths, (std::vector<std::string>{"", folder.file("readme.txt")}));
    EXPECT_EQ(window.pathLabel, folder.file("gta3.exe"));
}

TEST_P(PatcherOnDisk, ARefusedChoiceSaysSoAndEndsTheProgramTouchingNothing) {
    patcher.open();
    window.log.clear();
    window.field(3) = "12345";
    window.choice.reset();

    patcher.open();

    EXPECT_EQ(window.log, (std::vector<std::string>{"chooseFile", "openCancelled"}));
    EXPECT_TRUE(window.quitRequested);
    EXPECT_EQ(patcher.selectedPath(), folder.file("gta3.exe"));
    EXPECT_EQ(onDisk(), original);
}

TEST_P(PatcherOnDisk, AnUnsupportedSizeIsReportedWithTheSizeHavingReadNoField) {
    const std::uint64_t size = sizeOf(GetParam());
    for (const std::uint64_t wrongSize : {size - 1, size + 1, std::uint64_t{0}}) {
        SCOPED_TRACE(wrongSize);
        RecordingWindow freshWindow;
        freshWindow.choice = window.choice;
        Patcher freshPatcher(freshWindow, platformFileSystem());
        // Cut, or grown by one byte: never read past the end of `original`.
        GameFile content = original;
        content.resize(wrongSize);
        writeFile(exe(), content);

        try {
            freshPatcher.open();
            ADD_FAILURE() << "the Open ran through";
        } catch (const UnsupportedSizeError& error) {
            EXPECT_EQ(error.size(), wrongSize);
        }

        EXPECT_EQ(freshWindow.log, (std::vector<std::string>{"chooseFile", "fileChosen " + folder.file("gta3.exe")}));
        EXPECT_FALSE(freshWindow.quitRequested) << "ending the program is the window's answer";
        EXPECT_EQ(freshPatcher.layout(), std::nullopt);
        EXPECT_EQ(readFile(exe()), content);
    }
}

TEST_P(PatcherOnDisk, AFolderWithoutGta3ExeFailsAfterShowingThePath) {
    TempFolder empty;
    writeFile(empty.path() / "game.exe", Bytes{1});
    window.choice = empty.file("game.exe");

    EXPECT_EQ(errorMessage([&] { patcher.open(); }), "File not found");
    EXPECT_EQ(window.log, (std::vector<std::string>{"chooseFile", "fileChosen " + empty.file("game.exe")}));
    EXPECT_FALSE(patcher.workingFile().isOpen());
}

TEST_P(PatcherOnDisk, SaveWritesExactlyTheChosenGroupsAndNothingElse) {
    openAndClearLog();
    window.field(3) = "-1";
    window.field(6) = "300";
    window.field(7) = " $10";
    window.field(23) = "ABCDEFGHIJKLMNOPQRST";
    window.field(27) = "main.scm";
    window.field(28) = "WEAPON.DAT";
    window.field(38) = "";
    window.choices = {true, true};

    patcher.save();

    GameFile expected = original;
    for (const Field& field : kFields)
        expected = patched(expected, offset(field.number), saveBytes(field, window.field(field.number)));
    // The exact bytes of the edited slots, spelled out.
    EXPECT_EQ(slice(expected, offset(3), 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(slice(expected, offset(6), 1), Bytes{0x2C});
    EXPECT_EQ(slice(expected, offset(7), 4), (Bytes{0x10, 0, 0, 0}));
    EXPECT_EQ(slice(expected, offset(23), 16), patched(slice(original, offset(23), 16), 0,
                                                       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}));
    EXPECT_EQ(slice(expected, offset(27), 16),
              patched(slice(original, offset(27), 16), 0, {'m', 'a', 'i', 'n', '.', 's', 'c', 'm', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slice(expected, offset(28), 10), (Bytes{'W', 'E', 'A', 'P', 'O', 'N', '.', 'D', 'A', 'T'}));
    EXPECT_EQ(slice(expected, offset(38), 16), Bytes(16, 0));
    EXPECT_EQ(onDisk(), expected);

    EXPECT_EQ(window.log, concat({{"groupsToSave"}, fieldCalls("fieldText", 1, 38), {"saved"}}));
    EXPECT_FALSE(patcher.workingFile().isOpen());
}

TEST_P(PatcherOnDisk, SaveWritesOnlyTheCheckedGroup) {
    struct Case {
        FieldGroups choices;
        int first, last; // the fields written
    };
    for (const Case& c : {Case{{true, false}, 1, 17}, Case{{false, true}, 18, 38}, Case{{false, false}, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        writeFile(exe(), original);
        openAndClearLog();
        for (const Field& field : kFields)
            window.field(field.number) = field.group() == FieldGroup::Limits ? "not a number" : "NEW";
        for (int n = c.first; n <= c.last; ++n)
            window.field(n) = fieldByNumber(n).group() == FieldGroup::Limits ? "77" : "NEW";
        window.choices = c.choices;

        patcher.save();

        GameFile expected = original;
        for (int n = c.first; n <= c.last; ++n)
            expected = patched(expected, offset(n), saveBytes(fieldByNumber(n), window.field(n)));
        EXPECT_EQ(onDisk(), expected);
        EXPECT_EQ(window.notices, std::vector<std::string>{"saved"});
        EXPECT_FALSE(patcher.workingFile().isOpen());
    }
}

TEST_P(PatcherOnDisk, ATextThatIsNotAnIntegerStopsSaveBeforeAnyByteIsWritten) {
    openAndClearLog();
    window.field(1) = "1";
    window.field(5) = "abc";
    window.choices = {true, true};

    EXPECT_EQ(errorMessage([&] { patcher.save(); }), "'abc' is not a valid integer value");
    EXPECT_EQ(onDisk(), original);
    EXPECT_TRUE(window.notices.empty());

    window.field(5) = "140";
    patcher.save();
    EXPECT_EQ(slice(onDisk(), offset(1), 4), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(slice(onDisk(), offset(5), 4), (Bytes{140, 0, 0, 0}));
}

TEST_P(PatcherOnDisk, TwoSavesInARowWriteTheSameBytesAgain) {
    openAndClearLog();
    window.field(4) = "5400";
    patcher.save();
    const GameFile afterFirst = onDisk();
    writeFile(exe(), original);
    patcher.save();
    EXPECT_EQ(onDisk(), afterFirst);
    EXPECT_EQ(window.notices.size(), 2u);
}

TEST_P(PatcherOnDisk, ASaveWhoseReopenFailsWritesNothingAndTheNextTriesTheSamePath) {
    openAndClearLog();
    patcher.save();
    std::filesystem::rename(exe(), folder.path() / "moved.exe");

    EXPECT_EQ(errorMessage([&] { patcher.save(); }), "File not found");
    EXPECT_FALSE(patcher.workingFile().isOpen());
    EXPECT_EQ(window.notices.size(), 1u);

    std::filesystem::rename(folder.path() / "moved.exe", exe());
    patcher.save();
    EXPECT_EQ(window.notices.size(), 2u);
}

TEST_P(PatcherOnDisk, SaveRefusesAFileWhoseSizeChangedSinceOpen) {
    openAndClearLog();
    window.field(3) = "1";
    GameFile grown = original;
    grown.resize(grown.size() + 1);
    writeFile(exe(), grown);

    EXPECT_THROW(patcher.save(), FileChangedError);
    EXPECT_EQ(onDisk(), grown);
    EXPECT_FALSE(patcher.workingFile().isOpen());
    EXPECT_TRUE(window.notices.empty());
}

TEST_P(PatcherOnDisk, SaveAfterAnOpenThatDidNotFinishWritesNothingAndSaysSo) {
    openAndClearLog();
    TempFolder other;
    window.choice = other.file("gta3.exe");
    EXPECT_EQ(errorMessage([&] { patcher.open(); }), "File not found");
    // The file appears afterwards, with a supported size but never read.
    writeFile(other.path() / "gta3.exe", original);

    EXPECT_THROW(patcher.save(), OpenUnfinishedError);
    EXPECT_EQ(readFile(other.path() / "gta3.exe"), original);
    EXPECT_EQ(onDisk(), original);
}

TEST_P(PatcherOnDisk, AnOpenAfterASaveReadsEveryFieldAfresh) {
    openAndClearLog();
    window.field(9) = "999";
    patcher.save();
    window.field(9) = "typed";
    patcher.open();
    EXPECT_EQ(window.field(9), "999");
    EXPECT_TRUE(patcher.workingFile().isOpen());
}

// Failures in the middle of a command, on a file system that fails on demand.
// Each failure point is found in the calls that the same command makes when
// nothing fails, so the tests need not know how many calls lead up to it.
struct OpenedScene {
    FakeFileSystem fileSystem;
    RecordingWindow window;
    Patcher patcher{window, fileSystem};
    const GameFile original{0x246000, 99};

    OpenedScene() {
        fileSystem.files["game/gta3.exe"] = original;
        fileSystem.files["other/gta3.exe"] = GameFile(0x246000, 100);
        window.choice = "game/gta3.exe";
        window.choices = FieldGroups::both();
        patcher.open();
        for (const Field& field : kFields)
            window.field(field.number) = field.group() == FieldGroup::Limits ? "-1" : "";
        window.notices.clear();
        fileSystem.calls.clear();
    }
};

// The calls that `command` makes in a scene where nothing fails.
template <typename Command> std::vector<std::string> callsWhenNothingFails(Command command) {
    OpenedScene scene;
    command(scene);
    return scene.fileSystem.calls;
}

// The index of the first `call` at or after `from` in `calls`.
std::size_t indexOf(const std::vector<std::string>& calls, const std::string& call, std::size_t from = 0) {
    const auto found = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
    if (found == calls.end()) throw std::logic_error("no call " + call);
    return static_cast<std::size_t>(found - calls.begin());
}

std::string seekTo(int field) {
    return "seek " + std::to_string(fieldByNumber(field).offset246000);
}

class PatcherOnFake : public ::testing::Test, protected OpenedScene {};

TEST_F(PatcherOnFake, AShortWriteStopsSaveAfterTheFieldsBeforeIt) {
    const auto calls = callsWhenNothingFails([](OpenedScene& scene) { scene.patcher.save(); });
    fileSystem.fault = FakeFileSystem::failing(indexOf(calls, seekTo(20)) + 1, std::nullopt);

    EXPECT_EQ(errorMessage([&] { patcher.save(); }), "Disk full");

    EXPECT_EQ(fileSystem.calls.back().rfind("write", 0), 0u) << "the write failed: " << fileSystem.calls.back();
    const GameFile& content = fileSystem.files["game/gta3.exe"];
    for (const Field& field : kFields) {
        const std::uint32_t at = field.offset246000;
        const Bytes written = saveBytes(field, window.field(field.number));
        const Bytes now = content.read(at, field.writeWidth);
        if (field.number < 20) {
            EXPECT_EQ(now, written) << field.number;
        } else if (field.number > 20) {
            EXPECT_EQ(now, original.read(at, field.writeWidth)) << field.number;
        }
    }
    EXPECT_TRUE(window.notices.empty());
    EXPECT_TRUE(patcher.workingFile().isOpen());
}

TEST_F(PatcherOnFake, AFailedCloseIsReportedAfterTheSavedMessage) {
    const auto calls = callsWhenNothingFails([](OpenedScene& scene) { scene.patcher.save(); });
    ASSERT_EQ(calls.back(), "close");
    fileSystem.fault = FakeFileSystem::failing(calls.size() - 1, 6);
    EXPECT_EQ(errorMessage([&] { patcher.save(); }), "I/O error 6");
    EXPECT_EQ(window.notices, std::vector<std::string>{"saved"});
    EXPECT_FALSE(patcher.workingFile().isOpen());
}

// An Open of another file of the same build that fails at the read of field
// 10, after the seek to it: the boxes from field 10 on still show the first
// file's texts.
const auto openOtherFile = [](OpenedScene& scene) {
    scene.window.choice = "other/gta3.exe";
    scene.patcher.open();
};

std::size_t readOfField10(const std::vector<std::string>& calls) {
    return indexOf(calls, seekTo(10)) + 1;
}

TEST_F(PatcherOnFake, ASaveAfterAnOpenThatFailedHalfwayWritesNeitherFile) {
    const GameFile other = fileSystem.files["other/gta3.exe"];
    fileSystem.fault = FakeFileSystem::failing(readOfField10(callsWhenNothingFails(openOtherFile)), 23);
    EXPECT_EQ(errorMessage([&] { openOtherFile(*this); }), "I/O error 23");
    ASSERT_TRUE(window.saveEnabled) << "still enabled by the first Open";
    fileSystem.fault.reset();
    window.notices.clear();

    EXPECT_THROW(patcher.save(), OpenUnfinishedError);
    EXPECT_TRUE(window.notices.empty());
    EXPECT_TRUE(sameContent(fileSystem.files["other/gta3.exe"], other));
    EXPECT_TRUE(sameContent(fileSystem.files["game/gta3.exe"], original));

    patcher.open();
    patcher.save();
    EXPECT_FALSE(sameContent(fileSystem.files["other/gta3.exe"], other)) << "a finished Open lets Save write again";
}

TEST_F(PatcherOnFake, AReadErrorStopsOpenAfterTheFieldsBeforeIt) {
    // The first Open of a program, which has no working file to close yet.
    RecordingWindow clean;
    clean.choice = "other/gta3.exe";
    Patcher(clean, fileSystem).open();
    const std::size_t failing = readOfField10(fileSystem.calls);
    fileSystem.calls.clear();

    RecordingWindow fresh;
    fresh.choice = "other/gta3.exe";
    Patcher freshPatcher(fresh, fileSystem);
    fileSystem.fault = FakeFileSystem::failing(failing, 23);

    EXPECT_EQ(errorMessage([&] { freshPatcher.open(); }), "I/O error 23");
    EXPECT_EQ(fresh.log.back(), "setFieldText 9");
    EXPECT_FALSE(fresh.saveEnabled);
    EXPECT_TRUE(freshPatcher.workingFile().isOpen());
}

} // namespace
} // namespace quelltide
