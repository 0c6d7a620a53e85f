// The least a program does to show the window of quelltide.exe, for the
// start-up benchmark to time quelltide.exe against: the same welcome box, then
// a window of its own class with the controls of the same form description,
// read from the same resources, in the same window classes and styles, made
// the plainest way. One font for every control; group boxes as bare group
// box buttons, their controls beside them on the page or the form, moved by
// the group box's place; labels at their described size, unmeasured; the
// pages but the active one hidden with their controls; no ids, no handlers.
// It leaves the inside of the form's own group boxes unpainted (the form
// clips them away, and a bare group box does not fill them), which costs it
// nothing before its window shows.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <map>
#include <string>

#include "core/platform/win32/failure.h"
#include "core/platform/win32/module_path.h"
#include "core/platform/win32/unicode.h"
#include "ui/application_title.h"
#include "ui/base_window.h"
#include "ui/form_controls.h"
#include "ui/form_description.h"
#include "ui/gdi.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

using namespace quelltide;
using namespace quelltide::ui;

constexpr wchar_t kFloorClass[] = L"FloorWindow";

LRESULT CALLBACK floorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Where the controls of one parent go: into `window`, counted from the
// corner of `area`, which a page fills.
struct Place {
    HWND window;
    RECT area;
};

HWND makeForm(HINSTANCE instance, const ControlDescription& form) {
    RECT bounds{0, 0, form.bounds.width, form.bounds.height};
    win32::check(AdjustWindowRectEx(&bounds, MainWindow::kStyle, FALSE, MainWindow::kExStyle),
                 texts::kCannotCreateWindow);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    return win32::check(CreateWindowExW(MainWindow::kExStyle, kFloorClass, win32::toUtf16(form.caption).c_str(),
                                        MainWindow::kStyle, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2,
                                        (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2, width, height, nullptr,
                                        nullptr, instance, nullptr),
                        texts::kCannotCreateWindow);
}

void makeControls(HWND form, const FormDescription& description, HFONT font) {
    const Bounds& client = description.form().bounds;
    std::map<std::string, Place, std::less<>> places{
        {description.form().name, {form, {0, 0, client.width, client.height}}}};
    for (std::size_t i = 1; i < description.controls.size(); ++i) {
        const ControlDescription& control = description.controls[i];
        const Place& parent = places.at(control.parent);
        const Bounds& b = control.bounds;
        RECT bounds{parent.area.left + b.left, parent.area.top + b.top, parent.area.left + b.left + b.width,
                    parent.area.top + b.top + b.height};
        WindowKind kind = windowKindOf(control.kind);
        if (!control.enabled) kind.style |= WS_DISABLED;
        if (control.kind == ControlKind::TabSheet) {
            bounds = parent.area;
            if (description.control(control.parent).activePage == control.name) kind.style |= WS_VISIBLE;
        }
        const HWND window = win32::check(
            CreateWindowExW(kind.exStyle, kind.windowClass, win32::toUtf16(control.caption).c_str(), kind.style,
                            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                            parent.window, nullptr, GetModuleHandleW(nullptr), nullptr),
            texts::kCannotCreateControl);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control.checked) SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);

        if (control.kind == ControlKind::GroupBox) {
            places[control.name] = {parent.window, bounds};
        } else if (control.kind == ControlKind::TabSheet) {
            places[control.name] = {window, {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top}};
        } else if (control.kind == ControlKind::PageControl) {
            const auto pages = description.pagesOf(control.name);
            addTabs(window, pages);
            const auto active = std::find_if(pages.begin(), pages.end(), [&](const ControlDescription* page) {
                return page->name == control.activePage;
            });
            if (active != pages.end())
                SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(active - pages.begin()), 0);
            leaveDisplayAreaToPages(window);
            places[control.name] = {parent.window, pageArea(window)};
        }
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    try {
        showMessageBox(nullptr, defaultTitle(win32::modulePath()), win32::toUtf16(texts::kWelcome));
        const FormDescription description = parseFormDescription(formDescriptionText(instance));
        registerWindowClass(instance, kFloorClass, floorProc, LoadIconW(instance, L"MAINICON"));
        registerWindowClass(instance, windowKindOf(ControlKind::TabSheet).windowClass, DefWindowProcW);
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
        win32::check(InitCommonControlsEx(&classes), texts::kCannotRegisterClass);

        const HWND form = makeForm(instance, description.form());
        const Font formFont = description.fontOf(description.form());
        const win32::FontHandle font = createFont(formFont, formFont.height);
        makeControls(form, description, font.get());
        ShowWindow(form, SW_SHOW);

        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}
