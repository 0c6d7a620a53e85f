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

namespace {

// The handles that CreateProcessW returns, closed on the way out.
class Process {
public:
    explicit Process(const PROCESS_INFORMATION& info) : info_(info) {}
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }

    DWORD id() const { return info_.dwProcessId; }
    HANDLE handle() const { return info_.hProcess; }

private:
    PROCESS_INFORMATION info_;
};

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

// The visible top-level windows of one process: its main window, or the boxes before it.
struct Search {
    DWORD processId;
    const std::wstring& mainClass;
    HWND main = nullptr;
    std::vector<HWND> others;
};

BOOL CALLBACK visitWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search.processId || !IsWindowVisible(window)) return TRUE;
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    if (search.mainClass == className)
        search.main = window;
    else
        search.others.push_back(window);
    return TRUE;
}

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
    std::wstring commandLine = L"\"" + target.program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(target.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        throw std::runtime_error("cannot start the program");
    const Process process(info);

    std::set<HWND> answered;
    double untilFirstWindow = 0;
    for (;;) {
        Search search{process.id(), target.mainClass, nullptr, {}};
        EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&search));
        const bool firstWindow = untilFirstWindow == 0 && (search.main || !search.others.empty());
        if (firstWindow) untilFirstWindow = secondsSince(start) * 1000.0;
        if (search.main) {
            const double elapsed = secondsSince(start) * 1000.0;
            PostMessageW(search.main, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process.handle(), 10000) != WAIT_OBJECT_0) TerminateProcess(process.handle(), 1);
            return {untilFirstWindow, elapsed};
        }
        for (const HWND box : search.others) {
            if (answered.insert(box).second) PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        // Also the pause between two looks.
        if (WaitForSingleObject(process.handle(), 1) == WAIT_OBJECT_0)
            throw std::runtime_error("the program ended before its main window showed");
        if (secondsSince(start) > 30) {
            TerminateProcess(process.handle(), 1);
            throw std::runtime_error("no main window within 30 seconds");
        }
    }
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end()); // class names are ASCII
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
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
        std::printf("%s %.1f %.1f %.1f %zu %.1f\n", narrow(target.mainClass).c_str(), median(target.milliseconds),
                    *fastest, *slowest, target.milliseconds.size(), median(target.untilFirstWindow));
    }
    return 0;
}
