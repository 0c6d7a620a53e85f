#include "ui/application_window.h"

#include "ui/message_box.h"

namespace quelltide::ui {

namespace {

constexpr wchar_t kClassName[] = L"QuelltideApplication";
// A popup, which the system lets keep the size of nothing that it is made with.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;

} // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance, const std::wstring& title) : title_(title) {
    registerClass(instance, kClassName, LoadIconW(instance, L"MAINICON"));
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2;
    create(instance, kClassName, 0, kStyle, RECT{left, top, left, top}, title_);
}

ApplicationWindow::~ApplicationWindow() {
    destroyWindow();
}

void ApplicationWindow::show() const noexcept {
    ShowWindow(hwnd(), SW_SHOWNA);
}

LRESULT ApplicationWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool mainWindowStands = mainWindow_ && IsWindow(mainWindow_);
    switch (message) {
    case WM_SETFOCUS:
        // Chosen on the taskbar: the main window, or the box it has open, takes over.
        if (mainWindowStands) {
            SetActiveWindow(GetLastActivePopup(mainWindow_));
            return 0;
        }
        break;
    case WM_CLOSE:
        // As if the main window's own close button were clicked, which a box it has open disables.
        if (mainWindowStands && IsWindowEnabled(mainWindow_)) PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd(), message, wParam, lParam);
}

void ApplicationWindow::reportFailure(std::string_view message) noexcept {
    showErrorBox(mainWindow_, title_, message);
}

} // namespace quelltide::ui
