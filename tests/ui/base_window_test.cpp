// The one boundary between raw window messages and member calls.

#include "ui/base_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/platform/win32/failure.h"

namespace quelltide::ui {
namespace {

// A window whose handler fails for one message, as any handler may.
class FailingWindow : public BaseWindow<FailingWindow> {
public:
    // WM_APP begins the range of messages left to applications, so the system does not send this
    // number on its own.
    static constexpr UINT kFail = WM_APP + 1;
    std::optional<std::string> reported;

    // The registered name is fixed while create() takes className, so a test that passes another
    // name reaches the failure of the creation itself, after a registration that worked.
    explicit FailingWindow(const wchar_t* className = L"QuelltideTestWindow") {
        registerClass(GetModuleHandleW(nullptr), L"QuelltideTestWindow", nullptr);
        create(GetModuleHandleW(nullptr), className, 0, WS_OVERLAPPEDWINDOW, RECT{0, 0, 100, 100}, L"");
    }
    ~FailingWindow() { destroyWindow(); }

private:
    friend class BaseWindow<FailingWindow>;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        // Only kFail throws. Creation, text changes and destruction send messages of their own,
        // which must still reach DefWindowProcW.
        if (message == kFail) throw Error("the handler failed");
        return DefWindowProcW(hwnd(), message, wParam, lParam);
    }
    void reportFailure(std::string_view message) noexcept { reported = std::string(message); }
};

TEST(BaseWindow, AFailingHandlerIsReportedAndTheWindowGoesOn) {
    FailingWindow window;
    // SendMessageW to a window of the same thread runs the window procedure before it returns, so
    // reported can be checked right after it.
    EXPECT_EQ(SendMessageW(window.hwnd(), FailingWindow::kFail, 0, 0), 0);
    EXPECT_EQ(window.reported, "the handler failed");
    EXPECT_TRUE(IsWindow(window.hwnd()));
    // Cleared so that the last check sees only a new failure. SetWindowTextW sends WM_SETTEXT to
    // the same handler, which proves that the window still takes messages.
    window.reported.reset();
    SetWindowTextW(window.hwnd(), L"still here");
    EXPECT_FALSE(window.reported);
}

TEST(BaseWindow, AWindowThatCannotBeMadeSaysWhyWithTheSystemsCode) {
    try {
        FailingWindow window(L"NoSuchClass");
        FAIL() << "the window was made";
    } catch (const win32::Win32Error& error) {
        // Windows says ERROR_CANNOT_FIND_WND_CLASS, Wine ERROR_CLASS_DOES_NOT_EXIST.
        EXPECT_TRUE(error.code() == ERROR_CANNOT_FIND_WND_CLASS || error.code() == ERROR_CLASS_DOES_NOT_EXIST)
            << error.code();
        // The number in the text must be the one that code() gives, whichever of the two the
        // system chose.
        EXPECT_EQ(error.what(), "Cannot create the window (error " + std::to_string(error.code()) + ")");
    }
}

} // namespace
} // namespace quelltide::ui
