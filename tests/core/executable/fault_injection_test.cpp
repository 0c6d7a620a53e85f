// Open and Save against a file system that fails at the k-th platform call,
// for every k: each time the command must stop right there with the error of
// that call, leave the window and the working file as promised, and have
// written nothing but the writes that came before the failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "core/executable/failures.h"
#include "core/executable/patcher.h"
#include "core/platform/errors.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/recording_window.h"
#include "tests/support/same_content.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::RecordingWindow;
using testing::sameContent;
using testing::sizeOf;

const std::string kPath = "game/gta3.exe";
const std::string kOtherPath = "other/gta3.exe";

// How the fake fails the chosen call.
struct FaultKind {
    const char* name;
    std::optional<int> code; // none: the call moves one byte less than asked
};
const FaultKind kFaultKinds[] = {{"error 23", 23}, {"short transfer", std::nullopt}};

struct ExpectedError {
    int code;
    std::string message;
};

ExpectedError expectedError(const FaultKind& fault, const std::string& call) {
    if (fault.code) return {*fault.code, "I/O error " + std::to_string(*fault.code)};
    const std::string kind = call.substr(0, call.find(' '));
    if (kind == "read") return {100, "Read beyond end of file"};
    if (kind == "write") return {101, "Disk full"};
    return {5, "File access denied"}; // how the fake refuses a short open, size, seek or close
}

template <typename Command> void expectIoError(Command command, const ExpectedError& expected) {
    try {
        command();
        ADD_FAILURE() << "the command ran through";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), expected.code);
        EXPECT_EQ(error.what(), expected.message);
    }
}

GameFile gameContent(Layout layout) {
    return {sizeOf(layout), layout == Layout::Size246000 ? 246u : 245u};
}

Layout otherLayout(Layout layout) {
    return layout == Layout::Size246000 ? Layout::Size245000 : Layout::Size246000;
}

std::vector<std::string> firstOf(const std::vector<std::string>& entries, std::size_t count) {
    return {entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::string layoutName(Layout layout) {
    return layout == Layout::Size246000 ? "Size246000" : "Size245000";
}

// --- Open ------------------------------------------------------------------

// The program as the user left it before the Open under test: just started,
// or showing another folder's file that an earlier Open left open.
struct OpenScene {
    FakeFileSystem fileSystem;
    RecordingWindow window;
    Patcher patcher{window, fileSystem};

    OpenScene(Layout layout, bool earlierOpen) {
        fileSystem.files[kPath] = gameContent(layout);
        fileSystem.files[kOtherPath] = gameContent(otherLayout(layout));
        for (const Field& field : kFields)
            window.field(field.number) = "typed " + std::to_string(field.number);
        if (earlierOpen) {
            window.choice = kOtherPath;
            patcher.open();
        }
        window.choice = kPath;
        window.log.clear();
        window.notices.clear();
        fileSystem.calls.clear();
    }
};

class OpenFaults : public ::testing::TestWithParam<std::tuple<Layout, bool>> {};

INSTANTIATE_TEST_SUITE_P(AllStarts, OpenFaults,
                         ::testing::Combine(::testing::Values(Layout::Size246000, Layout::Size245000),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return layoutName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_AfterAnOpen" : "_AtStart");
                         });

TEST_P(OpenFaults, StopsAtTheFailingCallShowingOnlyWhatItRead) {
    const auto [layout, earlierOpen] = GetParam();
    const GameFile content = gameContent(layout);
    std::array<std::string, kFieldCount> fileTexts;
    for (const Field& field : kFields)
        fileTexts[static_cast<std::size_t>(field.number - 1)] =
            displayText(field, content.read(field.offset(layout), field.readWidth));

    std::vector<std::string> calls;
    {
        OpenScene scene(layout, earlierOpen);
        scene.patcher.open();
        calls = scene.fileSystem.calls;
    }
    // The earlier Open's file is closed first, then: open, size, a seek and a read per field.
    const std::size_t openAt = earlierOpen ? 1 : 0;
    ASSERT_EQ(calls.size(), openAt + 2 + 2 * kFieldCount);
    ASSERT_EQ(calls[openAt], "open " + kPath);

    for (std::size_t k = 0; k < calls.size(); ++k) {
        for (const FaultKind& fault : kFaultKinds) {
            SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k] + ") fails: " + fault.name);
            OpenScene scene(layout, earlierOpen);
            const auto textsBefore = scene.window.fields;
            const bool saveWasEnabled = scene.window.saveEnabled;
            scene.fileSystem.fault = FakeFileSystem::failing(k, fault.code);

            expectIoError([&] { scene.patcher.open(); }, expectedError(fault, calls[k]));

            EXPECT_EQ(scene.fileSystem.calls, firstOf(calls, k + 1));
            const bool opened = k > openAt;
            const bool measured = k > openAt + 1;
            const std::size_t fieldsRead = measured ? (k - openAt - 2) / 2 : 0;
            auto expectedTexts = textsBefore;
            std::copy_n(fileTexts.begin(), fieldsRead, expectedTexts.begin());
            EXPECT_EQ(scene.window.fields, expectedTexts);
            EXPECT_EQ(scene.window.pathLabel, kPath);
            EXPECT_EQ(scene.window.notices,
                      measured ? std::vector<std::string>{"fileOpened"} : std::vector<std::string>{});
            EXPECT_EQ(scene.window.saveEnabled, saveWasEnabled);
            EXPECT_FALSE(scene.window.quitRequested);
            EXPECT_EQ(scene.patcher.workingFile().isOpen(), opened);
            EXPECT_EQ(scene.fileSystem.openFiles, opened ? 1 : 0);
            // Nothing counts as open: not even the earlier Open's file, whose texts some boxes still show.
            EXPECT_EQ(scene.patcher.layout(), std::nullopt);
            EXPECT_TRUE(sameContent(scene.fileSystem.files[kPath], content));
            EXPECT_TRUE(sameContent(scene.fileSystem.files[kOtherPath], gameContent(otherLayout(layout))));

            // A Save now, with every check box chosen, writes nothing into either file and says why.
            scene.window.choices = {true, true};
            const std::size_t callsBeforeSave = scene.fileSystem.calls.size();
            EXPECT_THROW(scene.patcher.save(), OpenUnfinishedError);
            EXPECT_EQ(scene.fileSystem.calls.size(), callsBeforeSave);
            EXPECT_TRUE(sameContent(scene.fileSystem.files[kPath], content));
            EXPECT_TRUE(sameContent(scene.fileSystem.files[kOtherPath], gameContent(otherLayout(layout))));

            // The next Open, with nothing failing, reads the file afresh.
            scene.fileSystem.fault.reset();
            scene.patcher.open();
            EXPECT_EQ(scene.window.fields, fileTexts);
            EXPECT_TRUE(scene.window.saveEnabled);
            EXPECT_EQ(scene.fileSystem.openFiles, 1);
        }
    }
}

// --- Save ------------------------------------------------------------------

// Texts that differ from what the file holds, in several syntaxes and lengths.
std::string newText(const Field& field) {
    const int n = field.number;
    if (field.group() == FieldGroup::Names)
        return std::string(static_cast<std::size_t>(n % 18), char('A' + n % 26)) + "\xE9";
    const std::string syntaxes[] = {std::to_string(n * 1000003 - 9000000), "$" + std::to_string(n) + "F",
                                    " +0x1" + std::to_string(n), "-" + std::to_string(n * 77)};
    return syntaxes[n % 4];
}

struct SaveCase {
    FieldGroups choices;
    bool earlierSave; // the working file is closed by a Save that ran through
};

// A file opened and edited, the check boxes set, before the Save under test.
struct SaveScene {
    FakeFileSystem fileSystem;
    RecordingWindow window;
    Patcher patcher{window, fileSystem};
    GameFile before;

    SaveScene(Layout layout, const SaveCase& c) {
        fileSystem.files[kPath] = gameContent(layout);
        window.choice = kPath;
        patcher.open();
        window.choices = c.choices;
        if (c.earlierSave) patcher.save();
        for (const Field& field : kFields) {
            const bool chosen = c.choices.includes(field.group());
            // A text that is not an integer does no harm in a group that is not saved.
            window.field(field.number) = chosen ? newText(field) : "not a number";
        }
        before = fileSystem.files[kPath];
        window.log.clear();
        window.notices.clear();
        fileSystem.calls.clear();
    }
};

class SaveFaults : public ::testing::TestWithParam<std::tuple<Layout, int, bool>> {
protected:
    static FieldGroups choicesFor(int index) { return {(index & 1) != 0, (index & 2) != 0}; }
};

std::string saveCaseName(const ::testing::TestParamInfo<SaveFaults::ParamType>& info) {
    const char* const choices[] = {"Nothing", "Limits", "Names", "Both"};
    return layoutName(std::get<0>(info.param)) + "_" + choices[std::get<1>(info.param)] +
           (std::get<2>(info.param) ? "_AfterASave" : "_AfterAnOpen");
}

INSTANTIATE_TEST_SUITE_P(AllChoices, SaveFaults,
                         ::testing::Combine(::testing::Values(Layout::Size246000, Layout::Size245000),
                                            ::testing::Range(0, 4), ::testing::Bool()),
                         saveCaseName);

TEST_P(SaveFaults, StopsAtTheFailingCallHavingWrittenOnlyTheWritesBeforeIt) {
    const auto [layout, choicesIndex, earlierSave] = GetParam();
    const SaveCase c{choicesFor(choicesIndex), earlierSave};

    std::vector<std::string> calls;
    std::vector<std::string> windowLog;
    std::vector<std::pair<std::uint32_t, Bytes>> writes;
    std::vector<int> writtenFields; // the field of each write
    GameFile before, after;
    {
        SaveScene scene(layout, c);
        before = scene.before;
        for (const Field& field : kFields) {
            const bool chosen = c.choices.includes(field.group());
            if (!chosen) continue;
            writes.emplace_back(field.offset(layout), saveBytes(field, scene.window.field(field.number)));
            writtenFields.push_back(field.number);
        }
        scene.patcher.save();
        calls = scene.fileSystem.calls;
        windowLog = scene.window.log;
        after = scene.fileSystem.files[kPath];
    }
    // The handle that Open left is closed first; then open, size, a size, a seek and a write per field, and
    // after the last write a flush and a size; then close. A Save that writes nothing neither flushes nor looks again.
    const std::size_t openAt = earlierSave ? 0 : 1;
    const std::size_t firstWriteAt = openAt + 2;
    const std::size_t flushAt = firstWriteAt + 3 * writes.size();
    ASSERT_EQ(calls.size(), flushAt + (writes.empty() ? 0 : 2) + 1);
    ASSERT_EQ(calls[openAt], "open " + kPath);
    if (!writes.empty()) {
        ASSERT_EQ(calls[flushAt], "flush");
    }
    ASSERT_EQ(windowLog.back(), "saved");
    const auto logBeforeTheFile = firstOf(windowLog, windowLog.size() - 1);

    auto withWrites = [&](std::size_t count, std::size_t partBytes) {
        GameFile content = before;
        for (std::size_t i = 0; i < count; ++i)
            content.write(writes[i].first, writes[i].second);
        if (partBytes > 0) content.write(writes[count].first, writes[count].second.data(), partBytes);
        return content;
    };
    ASSERT_TRUE(sameContent(after, withWrites(writes.size(), 0)));

    for (std::size_t k = 0; k < calls.size(); ++k) {
        for (const FaultKind& fault : kFaultKinds) {
            SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k] + ") fails: " + fault.name);
            SaveScene scene(layout, c);
            const auto texts = scene.window.fields;
            scene.fileSystem.fault = FakeFileSystem::failing(k, fault.code);

            std::size_t writesDone = 0;
            bool partly = false; // the failing write placed some of its bytes
            const bool closeAtEnd = k == calls.size() - 1;
            GameFile expected = before;
            if (closeAtEnd) {
                expected = after;
                writesDone = writes.size();
            } else if (k >= flushAt) {
                expected = after; // the flush or the size after it
                writesDone = writes.size();
            } else if (k >= firstWriteAt) {
                writesDone = (k - firstWriteAt) / 3;
                const bool atTheWrite = (k - firstWriteAt) % 3 == 2;
                // A write that fails without a code moves one byte less than asked.
                const std::size_t partBytes = atTheWrite && !fault.code ? writes[writesDone].second.size() - 1 : 0;
                partly = partBytes > 0;
                expected = withWrites(writesDone, partBytes);
            }
            try {
                scene.patcher.save();
                ADD_FAILURE() << "the Save ran through";
            } catch (const IoError& error) {
                const ExpectedError wanted = expectedError(fault, calls[k]);
                EXPECT_EQ(error.code(), wanted.code);
                EXPECT_EQ(error.what(), wanted.message);
                // Once a byte is written, the failure tells what became of each field; the final close is past the
                // plan.
                const auto* interrupted = dynamic_cast<const WritesInterrupted*>(&error);
                EXPECT_EQ(interrupted != nullptr, (writesDone > 0 || partly) && !closeAtEnd);
                if (interrupted) {
                    const WriteProgress& progress = interrupted->progress();
                    const auto fieldsFrom = [&](std::size_t first, std::size_t end) {
                        return std::vector<int>(writtenFields.begin() + static_cast<std::ptrdiff_t>(first),
                                                writtenFields.begin() + static_cast<std::ptrdiff_t>(end));
                    };
                    const std::size_t notWrittenFrom = partly ? writesDone + 1 : writesDone;
                    EXPECT_EQ(progress.written, fieldsFrom(0, writesDone));
                    EXPECT_EQ(progress.partlyWritten, fieldsFrom(writesDone, notWrittenFrom));
                    EXPECT_EQ(progress.notWritten, fieldsFrom(notWrittenFrom, writes.size()));
                    EXPECT_EQ(progress.unflushed, k == flushAt);
                }
            }

            EXPECT_EQ(scene.fileSystem.calls, firstOf(calls, k + 1));
            EXPECT_TRUE(sameContent(scene.fileSystem.files[kPath], expected));
            // Failing in the reopen or in the final close leaves the file closed; anywhere else open.
            const bool open = k > openAt && !closeAtEnd;
            EXPECT_EQ(scene.patcher.workingFile().isOpen(), open);
            EXPECT_EQ(scene.fileSystem.openFiles, open ? 1 : 0);
            // Every text was read and converted before the file was touched.
            EXPECT_EQ(scene.window.log, closeAtEnd ? windowLog : logBeforeTheFile);
            EXPECT_EQ(scene.window.fields, texts);
            EXPECT_TRUE(scene.window.saveEnabled);

            // The next Save, with nothing failing, writes every chosen field.
            scene.fileSystem.fault.reset();
            scene.patcher.save();
            EXPECT_TRUE(sameContent(scene.fileSystem.files[kPath], after));
            EXPECT_EQ(scene.fileSystem.openFiles, 0);
        }
    }
}

} // namespace
} // namespace quelltide
