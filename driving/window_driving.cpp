/*
 * Finds windows by owner, class or text and answers a program's dialogs from a script, so that it
 * can be driven without a person. A worker thread polls for new dialogs, records what each shows,
 * sends the next scripted answer and repeats it while the dialog stays open. The record and the
 * stop flag are shared with the calling thread under one mutex, and a condition variable signals
 * changes to both. Window calls are made outside that lock.
 */
#include "driving/window_driving.h"

#include <algorithm>

#include "core/platform/win32/module_path.h"

namespace quelltide::driving {

namespace {

// The file name box of the open-file dialog: a combo box, or an edit in the old style.
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;

bool isFileDialog(HWND box) {
    return GetDlgItem(box, kFileNameCombo) || GetDlgItem(box, kFileNameEdit);
}

SeenBox describe(HWND box) {
    SeenBox seen;
    seen.caption = textOf(box);
    seen.isFileDialog = isFileDialog(box);
    // Used as a walk over all descendants: the callback returns false even for a match, so the
    // search does not stop early.
    findDescendant(box, [&](HWND child) {
        if (classOf(child) != L"Static") return false;
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            seen.hasIcon = true;
        } else if (const std::wstring text = textOf(child); !text.empty()) {
            // Several text controls become one text, a line for each, in the order of enumeration.
            if (!seen.text.empty()) seen.text += L'\n';
            seen.text += text;
        }
        return false;
    });
    return seen;
}

} // namespace

std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    // With a time limit, since a plain SendMessageW would block for as long as the other program
    // does not respond.
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
    // One more than the length, for the terminator that WM_GETTEXT writes. The copied count leaves
    // it out, so the resize below trims it, and a timed-out copy gives an empty text.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

std::wstring classOf(HWND window) {
    // Zeroed, so that a window that has already gone gives an empty name.
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

bool WindowOwner::owns(HWND window) const {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    // A threadId of 0 accepts windows of any thread in the process.
    return process == processId && (threadId == 0 || thread == threadId);
}

std::vector<HWND> topLevelWindows(const WindowOwner& owner, const std::wstring& windowClass) {
    struct Search {
        const WindowOwner& owner;
        const std::wstring& windowClass;
        std::vector<HWND> found;
    } search{owner, windowClass, {}};
    // A lambda converts to the callback pointer only without captures, so the search travels
    // through the LPARAM. EnumWindows returns before the local struct goes.
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(context);
            if (IsWindowVisible(window) && search.owner.owns(window) && classOf(window) == search.windowClass)
                search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findDescendant(HWND parent, const std::function<bool(HWND)>& match) {
    struct Search {
        const std::function<bool(HWND)>& match;
        HWND found;
    } search{match, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM context) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(context);
            // TRUE goes on and FALSE ends the enumeration, so the first match wins. Children of
            // children are visited too.
            if (!search.match(window)) return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findDescendantByText(HWND parent, const std::wstring& text) {
    return findDescendant(parent, [&](HWND window) { return textOf(window) == text; });
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once, even with a timeout of
    // 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

BoxAnswerer::BoxAnswerer(WindowOwner owner, std::vector<Answer> script)
    : owner_(owner), script_(std::move(script)), worker_([this] { run(); }) {}

BoxAnswerer::~BoxAnswerer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing the flag and going to
        // sleep. The lock is gone before join(), as the worker needs it to wake and return.
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

std::vector<SeenBox> BoxAnswerer::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

bool BoxAnswerer::waitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts boxes since construction, not since the last call: after two boxes, waiting for 2
    // again returns at once.
    return changed_.wait_for(lock, timeout, [&] { return seen_.size() >= count; });
}

void BoxAnswerer::run() {
    // A box that has not gone this long after its answer is answered again ...
    constexpr auto kAnswerAgainAfter = 250ms;
    // ... until this long after it was first seen; a test then fails on its own timeouts.
    constexpr auto kGiveUpAfter = 20s;
    std::set<HWND> seenBoxes;
    std::vector<Pending> pending;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // Both the pause between two polls and the way out: the wait gives true only when
            // stopping_ is set, otherwise a new round starts after 10 ms.
            if (changed_.wait_for(lock, 10ms, [this] { return stopping_; })) return;
        }
        const auto now = std::chrono::steady_clock::now();
        // Boxes that are closed, hidden or past their deadline are dropped first, so that the loop
        // below does not answer them again.
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const Pending& box) {
                                         return !IsWindow(box.box) || !IsWindowVisible(box.box) || now > box.givesUpAt;
                                     }),
                      pending.end());
        for (Pending& box : pending) {
            if (now - box.answeredAt < kAnswerAgainAfter) continue;
            answerBox(box.box, box.answer);
            // Restarts the interval, so an open box gets its answer about four times a second
            // rather than on each poll.
            box.answeredAt = std::chrono::steady_clock::now();
        }
        for (const HWND box : topLevelWindows(owner_, L"#32770")) {
            // A box takes one script entry, however many rounds it stays open; repeats come from
            // pending instead.
            if (!seenBoxes.insert(box).second) continue;
            // Described before it is answered, since the answer may close it.
            const SeenBox seen = describe(box);
            std::size_t index = 0;
            {
                std::lock_guard lock(mutex_);
                // The box's place in the record is also its place in the script: the third box
                // gets script_[2], or Cancel if the script has only two answers.
                index = seen_.size();
                seen_.push_back(seen);
            }
            Answer scripted = index < script_.size() ? script_[index] : Answer::cancel();
            // Runs on the worker thread while the box is still open. The copy kept for repeats
            // loses it, so the inspection happens once.
            if (scripted.inspect) scripted.inspect(box);
            scripted.inspect = nullptr;
            answerBox(box, scripted);
            const auto answeredAt = std::chrono::steady_clock::now();
            pending.push_back({box, std::move(scripted), answeredAt, answeredAt + kGiveUpAfter});
            changed_.notify_all();
        }
    }
}

void answerBox(HWND box, const Answer& answer) {
    const auto pressKey = [box](WPARAM key) {
        // The key goes to the control with the focus, as typing does; the box's own loop sees it first.
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        // The focus is asked of the box's own thread, because GetFocus sees only the calling
        // thread's. Without a focused control the key goes to the box itself.
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);
        const HWND target = thread.hwndFocus ? thread.hwndFocus : box;
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    };
    switch (answer.kind) {
    case Answer::Kind::Enter: pressKey(VK_RETURN); return;
    case Answer::Kind::Escape: pressKey(VK_ESCAPE); return;
    case Answer::Kind::CloseButton: PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); return;
    default: break;
    }
    // A ChooseFile answer for a box that is no file dialog falls through to the last line and
    // cancels it.
    if (answer.kind == Answer::Kind::ChooseFile && isFileDialog(box)) {
        const HWND name =
            GetDlgItem(box, kFileNameCombo) ? GetDlgItem(box, kFileNameCombo) : GetDlgItem(box, kFileNameEdit);
        // Sent, not posted: the system then carries the text across processes, and the name is in
        // place before the OK command is handled.
        SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.path.c_str()), SMTO_ABORTIFHUNG, 5000,
                            nullptr);
        // Posted, so the worker does not wait for whatever the program does on OK, such as opening
        // the next box.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
    }
    PostMessageW(box, WM_COMMAND, answer.kind == Answer::Kind::Ok ? IDOK : IDCANCEL, 0);
}

std::wstring programFolder() {
    return win32::folderOf(win32::modulePath());
}

} // namespace quelltide::driving
