// Times window programs from being started to showing their main window:
// starts each, answers with OK every box it shows first (quelltide.exe greets
// the user with one), stops the clock when a visible top-level window of the
// given class belongs to the process, then closes the program. The programs
// take turns, after one run each that warms the caches and is not counted.
//
//   startup_timer <runs> <program.exe> <main window class> [<program.exe> <class>]...
//
// Prints one line per program, times in milliseconds:
// "<class> <median> <fastest> <slowest> <runs> <median until its first window>".

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"
#include "driving/child_process.h"
#include "driving/window_driving.h"

namespace {

using namespace quelltide;
using namespace quelltide::driving;

struct Target {
    std::wstring program;
    std::wstring mainClass;
    std::vector<double> milliseconds;
    std::vector<double> untilFirstWindow;
};

struct Timing {
    double untilFirstWindow;
    double untilMainWindow;
};

double secondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

Timing timeStartUp(const Target& target) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const ChildProcess process(target.program);
    const WindowOwner owner = WindowOwner::of(process);

    std::set<HWND> answered;
    double untilFirstWindow = 0;
    for (;;) {
        const auto main = topLevelWindows(owner, target.mainClass);
        const auto boxes = topLevelWindows(owner, L"#32770");
        if (untilFirstWindow == 0 && (!main.empty() || !boxes.empty())) untilFirstWindow = secondsSince(start) * 1000.0;
        if (!main.empty()) {
            const double elapsed = secondsSince(start) * 1000.0;
            PostMessageW(main.front(), WM_CLOSE, 0, 0);
            if (!process.waitForExit(std::chrono::seconds(10))) TerminateProcess(process.handle(), 1);
            return {untilFirstWindow, elapsed};
        }
        for (const HWND box : boxes) {
            if (answered.insert(box).second) answerBox(box, Answer::ok());
        }
        // Also the pause between two looks.
        if (process.waitForExit(std::chrono::milliseconds(1)))
            throw std::runtime_error("the program ended before its main window showed");
        if (secondsSince(start) > 30) throw std::runtime_error("no main window within 30 seconds");
    }
}

} // namespace

int main() {
    int argc = 0;
    const win32::LocalMemory<wchar_t**> arguments(CommandLineToArgvW(GetCommandLineW(), &argc));
    wchar_t** argv = arguments.get();
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: startup_timer <runs> <program.exe> <main window class> [<program> <class>]...\n");
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    std::vector<Target> targets;
    for (int i = 2; i + 1 < argc; i += 2)
        targets.push_back({argv[i], argv[i + 1], {}, {}});

    try {
        for (int run = -1; run < runs; ++run) {
            for (Target& target : targets) {
                const Timing timing = timeStartUp(target);
                if (run < 0) continue;
                target.milliseconds.push_back(timing.untilMainWindow);
                target.untilFirstWindow.push_back(timing.untilFirstWindow);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_timer: %s\n", error.what());
        return 1;
    }
    for (const Target& target : targets) {
        const auto [fastest, slowest] = std::minmax_element(target.milliseconds.begin(), target.milliseconds.end());
        std::printf("%s %.1f %.1f %.1f %zu %.1f\n", win32::toUtf8(target.mainClass).c_str(),
                    median(target.milliseconds), *fastest, *slowest, target.milliseconds.size(),
                    median(target.untilFirstWindow));
    }
    return 0;
}
