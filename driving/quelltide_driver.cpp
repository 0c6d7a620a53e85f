// Starts quelltide.exe and brings its main window to a state worth a picture,
// then writes the window's place on the screen (left top width height) to a
// file and leaves the program running. Used by scripts/run and scripts/screenshots.
//
//   quelltide_driver <quelltide.exe> <report file> [--open <path of a gta3.exe to make>] [--page <index>]
//
// The place goes to a file, not to the output: the program inherits the
// output, which would then stay open as long as the program runs.
//
// --open makes a gta3.exe of the 0x246000 build holding the default texts at
// their offsets, and opens it through the program's own file dialog.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/executable/game_builds.h"
#include "core/executable/working_file.h"
#include "core/executable/write_plan.h"
#include "core/platform/file_system.h"
#include "driving/window_driving.h"
#include "ui/main_window.h"

using namespace quelltide;
using namespace quelltide::driving;

namespace {

// A file of the first known build's size, zeros but for the default texts,
// written as the program's own Save writes them.
void makeGameFile(const std::filesystem::path& path) {
    const GameBuild& build = kGameBuilds[0];
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    std::filesystem::resize_file(path, build.fileSize);
    WorkingFile file(platformFileSystem());
    file.open(path.u8string());
    applyPlan(
        file,
        planWrites(build.layout, [](const Field& field) { return std::optional<std::string>(field.defaultText); }),
        build.fileSize);
    file.close();
}

int fail(const char* what) {
    std::fprintf(stderr, "quelltide_driver: %s\n", what);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return fail("usage: quelltide_driver <quelltide.exe> <report file> [--open <gta3.exe>] [--page <n>]");
    std::wstring openPath;
    int page = -1;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::wstring(argv[i]) == L"--open")
            openPath = argv[i + 1];
        else if (std::wstring(argv[i]) == L"--page")
            page = std::stoi(argv[i + 1]);
        else
            return fail("unknown option");
    }

    ChildProcess program(argv[1]);
    std::vector<Answer> answers{Answer::ok()};
    if (!openPath.empty()) answers.insert(answers.end(), {Answer::chooseFile(openPath), Answer::ok()});
    BoxAnswerer boxes(WindowOwner::of(program), answers);

    HWND form = nullptr;
    if (!waitFor([&] {
            const auto windows = topLevelWindows(WindowOwner::of(program), ui::MainWindow::kClassName);
            form = windows.empty() ? nullptr : windows.front();
            return form != nullptr;
        }))
        return fail("the main window did not appear");

    if (!openPath.empty()) {
        makeGameFile(openPath);
        const HWND openButton = findDescendantByText(form, L"Open GTA3.EXE");
        const HWND saveButton = findDescendantByText(form, L"Save");
        PostMessageW(openButton, BM_CLICK, 0, 0);
        if (!boxes.waitForAnswers(answers.size()) || !waitFor([&] { return IsWindowEnabled(saveButton) != FALSE; }))
            return fail("the file did not open");
    }
    if (page >= 0) {
        const HWND tabs = findDescendant(form, [](HWND window) { return classOf(window) == WC_TABCONTROLW; });
        SendMessageW(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(page), 0);
    }
    // Let the window paint before anyone takes its picture.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);

    RECT bounds{};
    GetWindowRect(form, &bounds);
    FILE* report = _wfopen(argv[2], L"w");
    if (!report) return fail("cannot write the report");
    std::fprintf(report, "%ld %ld %ld %ld\n", bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top);
    std::fclose(report);
    program.detach();
    return 0;
}
