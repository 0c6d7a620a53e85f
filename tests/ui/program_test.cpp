// The whole program, started as users start it: welcome, main window, and
// the ways it ends, always with exit code 0.

#include <gtest/gtest.h>

#include <filesystem>

#include "driving/window_driving.h"
#include "tests/support/game_file.h"
#include "tests/support/temp_folder.h"
#include "ui/application_title.h"
#include "ui/main_window.h"

namespace quelltide::testing {
namespace {

using namespace driving;

// The blank lines hold one space each and the lines end in CR LF: the test compares the box's text
// with this character by character.
const std::wstring kWelcome = L"Вас приветствует первая кривая программа Brannoch\r\n"
                              L"версия 0.2\r\n"
                              L" \r\n"
                              L"используйте только на свой страх и риск\r\n"
                              L" \r\n"
                              L"ОГРОМНАЯ БЛАГОДАРНОСТЬ Daskerel-у\r\n"
                              L"за GTA III KORRIDANE и\r\n"
                              L"ORVENTIS ЗА ТЕСТИРОВАНИЕ";

// The name is appended directly, so the folder has to come with its trailing separator.
std::wstring programPath() {
    return programFolder() + L"quelltide.exe";
}

// Each poll overwrites `form`, so the result is what the last poll found: the first matching
// window, or null. Callers check for null before they post to it.
HWND waitForMainWindow(const ChildProcess& program) {
    HWND form = nullptr;
    waitFor([&] {
        const auto windows = topLevelWindows(WindowOwner::of(program), ui::MainWindow::kClassName);
        form = windows.empty() ? nullptr : windows.front();
        return form != nullptr;
    });
    return form;
}

// MY.TOOL.EXE is cut to MY and lowered from its second character, giving My. The two Cyrillic
// names differ only in the case of their first letter, which has to survive. In .hidden the first
// full stop is also the first character, so nothing is left.
TEST(DefaultTitle, IsTheExecutableNameUpToItsFirstFullStopInLowerCaseButItsFirstCharacter) {
    EXPECT_EQ(ui::defaultTitle(L"C:\\Games\\quelltide.exe"), L"quelltide");
    EXPECT_EQ(ui::defaultTitle(L"C:\\Games\\PATCHER.EXE"), L"Patcher");
    EXPECT_EQ(ui::defaultTitle(L"D:/tools/MY.TOOL.EXE"), L"My");
    EXPECT_EQ(ui::defaultTitle(L"ПАТЧ.exe"), L"Патч");
    EXPECT_EQ(ui::defaultTitle(L"пАТЧ.exe"), L"патч");
    EXPECT_EQ(ui::defaultTitle(L"x"), L"x");
    EXPECT_EQ(ui::defaultTitle(L"C:\\x\\.hidden"), L"");
}

// Copies the bytes of a resource out of the running test executable, which the null module means.
// A missing resource gives an empty string, so the checks of size and content fail on it.
std::string resource(const wchar_t* name, const wchar_t* type) {
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (!found) return {};
    // The length is passed along because the data is binary: building from the pointer alone would
    // stop at the first zero byte.
    return {static_cast<const char*>(LockResource(LoadResource(nullptr, found))), SizeofResource(nullptr, found)};
}

TEST(Resources, HoldTheIconAndAManifestForCommonControls6AndDpiAwareness) {
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that the caller must delete, as below; the icon from LoadIconW
    // is shared and must not be destroyed.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // One image of 32 x 32 pixels in 256 colours: the group entry names it.
    const std::string group = resource(L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    // A header of 6 bytes and one entry of 14. It is an ASSERT because the lines below index into
    // these bytes.
    ASSERT_EQ(group.size(), 6u + 14u);
    EXPECT_EQ(group[4], 1) << "one image";
    EXPECT_EQ(static_cast<unsigned char>(group[6]), 32);
    // The entry starts at offset 6 and its bit count 6 bytes further on, hence 12.
    EXPECT_EQ(static_cast<unsigned char>(group[12]), 8) << "bits per pixel";

    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"), std::string::npos);
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
    EXPECT_FALSE(resource(ui::kFormResourceName, MAKEINTRESOURCEW(10)).empty()); // RT_RCDATA
}

TEST(Program, WelcomesFirstThenShowsTheWindowAndEndsWithZeroWhenClosed) {
    ChildProcess program(programPath());
    // Starts as true, so the test also fails if the welcome box is never inspected.
    bool windowBeforeWelcomeClosed = true;
    Answer welcome = Answer::ok();
    welcome.inspect = [&](HWND) {
        windowBeforeWelcomeClosed = !topLevelWindows(WindowOwner::of(program), ui::MainWindow::kClassName).empty();
    };
    BoxAnswerer boxes(WindowOwner::of(program), {welcome});

    const HWND form = waitForMainWindow(program);
    ASSERT_NE(form, nullptr);
    // Read once the main window stands; by then the welcome box has been answered, so exactly one
    // is expected.
    const auto seen = boxes.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"quelltide");
    EXPECT_EQ(seen[0].text, kWelcome);
    EXPECT_FALSE(seen[0].hasIcon);
    EXPECT_FALSE(windowBeforeWelcomeClosed);
    EXPECT_EQ(textOf(form), L"GTA III Quelltide by Brannoch, VELMORA TEAM");

    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST(Program, TakesItsFirstTitleFromTheNameOfItsExecutable) {
    // Declared before the process and so destroyed after it: Windows does not delete the file of a
    // running executable.
    TempFolder folder;
    const auto copy = folder.path() / "MY.TOOL.EXE";
    std::filesystem::copy_file(programPath(), copy);
    ChildProcess program(copy.wstring());
    BoxAnswerer boxes(WindowOwner::of(program), {Answer::ok()});
    ASSERT_NE(waitForMainWindow(program), nullptr);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].caption, L"My");
}

TEST(Program, EndsWithZeroWhenItsTaskbarEntryIsClosed) {
    ChildProcess program(programPath());
    BoxAnswerer boxes(WindowOwner::of(program), {Answer::ok()});
    const HWND form = waitForMainWindow(program);
    ASSERT_NE(form, nullptr);
    // The form's owner is the window behind the taskbar entry. Its WM_CLOSE has to be passed on to
    // the form for the program to end.
    PostMessageW(GetWindow(form, GW_OWNER), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}

// Opens through the program's own window, answering its boxes as given; the boxes seen and the exit code.
std::pair<std::vector<SeenBox>, std::optional<DWORD>> openAndWaitForTheEnd(std::vector<Answer> answers) {
    ChildProcess program(programPath());
    // The welcome box comes first in every run, so its answer is added here. Callers list only the
    // later answers, and in the result boxes[0] is the welcome and boxes[1] the file dialog.
    answers.insert(answers.begin(), Answer::ok());
    BoxAnswerer boxes(WindowOwner::of(program), answers);
    const HWND form = waitForMainWindow(program);
    // No boxes and no exit code, which the callers' count of three boxes turns into a failure.
    if (!form) return {};
    // Posted, since a sent click would return only after its handler, and with it the file dialog,
    // had finished.
    PostMessageW(findDescendantByText(form, L"Open GTA3.EXE"), BM_CLICK, 0, 0);
    const auto exitCode = program.waitForExit();
    return {boxes.seen(), exitCode};
}

TEST(Program, ARefusedFileChoiceSaysSoAndEndsWithZero) {
    const auto [boxes, exitCode] = openAndWaitForTheEnd({Answer::cancel(), Answer::ok()});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[1].isFileDialog);
    // After the welcome the caption is the application title, no longer the one taken from the
    // executable's name.
    EXPECT_EQ(boxes[2].caption, L"GTA III Quelltide");
    EXPECT_EQ(boxes[2].text, L"Сам подумал, что ты сейчас сделал?");
    EXPECT_EQ(exitCode, 0u);
}

TEST(Program, AnUnsupportedSizeSaysSoAndEndsWithZeroTouchingNothing) {
    TempFolder folder;
    const auto gameFile = folder.path() / "gta3.exe";
    const GameFile content{0x246000 + 1, 3};
    writeFile(gameFile, content);
    const auto [boxes, exitCode] = openAndWaitForTheEnd({Answer::chooseFile(gameFile.wstring()), Answer::ok()});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].caption, L"GTA III Quelltide");
    EXPECT_EQ(boxes[2].text, L"Данный EXE не поддерживается в этой версии аджустера");
    EXPECT_EQ(exitCode, 0u);
    // Read after the process has ended, so a late write would show too. Comparing inside
    // EXPECT_TRUE keeps a failure from printing both contents.
    EXPECT_TRUE(readFile(gameFile) == content);
}

} // namespace
} // namespace quelltide::testing
