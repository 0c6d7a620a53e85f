#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "driving/child_process.h"

namespace quelltide::driving {

// Driving real windows, of this process or of another, from outside.

using namespace std::chrono_literals;

// A window's text through WM_GETTEXT, which works across threads and processes.
std::wstring textOf(HWND window);
std::wstring classOf(HWND window);

// Whose windows to look at: one thread of this process, or a whole process.
struct WindowOwner {
    DWORD processId = 0;
    DWORD threadId = 0; // 0: any thread of the process

    static WindowOwner thisThread() { return {GetCurrentProcessId(), GetCurrentThreadId()}; }
    static WindowOwner of(const ChildProcess& process) { return {process.id(), 0}; }
    bool owns(HWND window) const;
};

// The visible top-level windows of `owner` with this class.
std::vector<HWND> topLevelWindows(const WindowOwner& owner, const std::wstring& windowClass);

// The first descendant of `parent` for which `match` holds, or null.
HWND findDescendant(HWND parent, const std::function<bool(HWND)>& match);
HWND findDescendantByText(HWND parent, const std::wstring& text);

// Polls `condition` until it holds or `timeout` has passed; true when it held.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s);

// A modal box as it was seen before it was answered.
struct SeenBox {
    std::wstring caption;
    std::wstring text; // the texts of its static controls, joined by '\n'
    bool hasIcon = false;
    bool isFileDialog = false;
};

// How to answer the next box: with its OK or Cancel command, with the Enter
// or Escape key or its close button, or by choosing a file in the open-file
// dialog. `inspect`, when set, looks at the box first, on the answering thread.
struct Answer {
    enum class Kind { Ok, Cancel, Enter, Escape, CloseButton, ChooseFile };
    Kind kind = Kind::Ok;
    std::wstring path;
    std::function<void(HWND)> inspect;

    static Answer ok() { return {Kind::Ok, {}, {}}; }
    static Answer cancel() { return {Kind::Cancel, {}, {}}; }
    static Answer chooseFile(std::wstring path) { return {Kind::ChooseFile, std::move(path), {}}; }
};

// Answers a box of another thread as `answer` says, without waiting for it to go.
void answerBox(HWND box, const Answer& answer);

// Answers, from a worker thread, the modal boxes that the owner's windows
// open, in the order of the script. A box beyond the script is answered with
// Cancel all the same, so that a test fails instead of hanging; it shows in
// seen() as one box too many. A box that is still there a while after its
// answer (it was not ready to take it) is answered again, until it is gone.
class BoxAnswerer {
public:
    BoxAnswerer(WindowOwner owner, std::vector<Answer> script);
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    ~BoxAnswerer();

    std::vector<SeenBox> seen() const;
    // Waits until `count` boxes have been answered; true when they were.
    bool waitForAnswers(std::size_t count, std::chrono::milliseconds timeout = 20s) const;

private:
    WindowOwner owner_;
    std::vector<Answer> script_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<SeenBox> seen_;
    bool stopping_ = false;
    std::thread worker_;

    void run();

    // A box answered and not yet seen gone.
    struct Pending {
        HWND box;
        Answer answer;
        std::chrono::steady_clock::time_point answeredAt;
        std::chrono::steady_clock::time_point givesUpAt;
    };
};

// The folder of this program, where the other programs of the build are.
std::wstring programFolder();

} // namespace quelltide::driving
