#include "ui/form_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "core/platform/win32/failure.h"
#include "core/platform/win32/unicode.h"
#include "ui/base_window.h"
#include "ui/gdi.h"
#include "ui/text.h"
#include "ui/texts.h"

namespace quelltide::ui {

namespace {

constexpr wchar_t kPageClass[] = L"QuelltidePage";
// Control ids start above IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 1000;

// What a control sends its parent that the form handles.
bool isForTheForm(UINT message) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return true;
    default: return false;
    }
}

LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (isForTheForm(message)) return SendMessageW(GetParent(window), message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The procedure of the button class, which the group boxes stand in front of.
WNDPROC buttonProc(HWND groupBox) {
    return reinterpret_cast<WNDPROC>(GetClassLongPtrW(groupBox, GCLP_WNDPROC));
}

// A group box button that holds controls passes on what they send, as a page
// does, and fills its background itself: a button leaves that to its parent,
// which clips it away when it is the form.
LRESULT CALLBACK groupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (isForTheForm(message)) return SendMessageW(GetParent(window), message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PRINTCLIENT: {
        // A themed control asks its parent this way to draw the background
        // beneath it into the control's own device context, where the button
        // would leave the group box's font selected.
        const auto dc = reinterpret_cast<HDC>(wParam);
        const int state = SaveDC(dc);
        const LRESULT result = CallWindowProcW(buttonProc(window), window, message, wParam, lParam);
        RestoreDC(dc, state);
        return result;
    }
    default: return CallWindowProcW(buttonProc(window), window, message, wParam, lParam);
    }
}

COLORREF colorRef(const Color& color) {
    return color.windowText ? GetSysColor(COLOR_WINDOWTEXT) : RGB(color.red, color.green, color.blue);
}

bool sameFontObject(const Font& a, const Font& b) {
    // The colour is drawn by the control, not held by the font object.
    return a.face == b.face && a.height == b.height && a.bold == b.bold && a.underline == b.underline &&
           a.charset == b.charset;
}

// The size of `text` in `font`, the size of a label that shows it.
SIZE labelSize(HDC dc, HFONT font, const std::wstring& text) {
    const SelectedObject selected(dc, font);
    SIZE size{};
    win32::check(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size),
                 texts::kCannotMeasureText);
    return {size.cx, textMetrics(dc).tmHeight};
}

// The display area of a tab control, in its own client coordinates.
RECT displayArea(HWND pageControl) {
    RECT area{};
    win32::check(GetClientRect(pageControl, &area), texts::kCannotArrangeControls);
    SendMessageW(pageControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

} // namespace

std::string_view formDescriptionText(HINSTANCE instance) {
    const HRSRC resource = FindResourceW(instance, kFormResourceName, RT_RCDATA);
    const HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) win32::throwLastError(std::string(texts::kFormMissing) + win32::toUtf8(kFormResourceName));
    return {static_cast<const char*>(data), SizeofResource(instance, resource)};
}

WindowKind windowKindOf(ControlKind kind) {
    // Every control that takes the focus is a group of its own, so arrow keys never move the focus.
    constexpr DWORD kTabStop = WS_TABSTOP | WS_GROUP;
    constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
    switch (kind) {
    case ControlKind::GroupBox: return {L"BUTTON", kShown | BS_GROUPBOX, WS_EX_CONTROLPARENT};
    case ControlKind::TabSheet: return {kPageClass, WS_CHILD, WS_EX_CONTROLPARENT};
    case ControlKind::Button: return {L"BUTTON", kShown | kTabStop | BS_PUSHBUTTON, 0};
    case ControlKind::CheckBox: return {L"BUTTON", kShown | kTabStop | BS_AUTOCHECKBOX, 0};
    case ControlKind::Edit: return {L"EDIT", kShown | kTabStop | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Label: return {L"STATIC", kShown | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::PageControl: return {WC_TABCONTROLW, kShown | kTabStop | WS_CLIPSIBLINGS, 0};
    case ControlKind::Form: break;
    }
    throw std::logic_error("a form inside a form");
}

void addTabs(HWND pageControl, const std::vector<const ControlDescription*>& pages) {
    int index = 0;
    for (const ControlDescription* page : pages) {
        std::wstring caption = win32::toUtf16(page->caption);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        if (SendMessageW(pageControl, TCM_INSERTITEMW, index++, reinterpret_cast<LPARAM>(&item)) < 0)
            win32::throwLastError(std::string(texts::kCannotCreateControl) + page->name);
    }
}

RECT pageArea(HWND pageControl) {
    RECT area = displayArea(pageControl);
    MapWindowPoints(pageControl, GetParent(pageControl), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

void leaveDisplayAreaToPages(HWND pageControl) {
    RECT whole{};
    win32::check(GetClientRect(pageControl, &whole), texts::kCannotArrangeControls);
    const RECT hole = displayArea(pageControl);
    win32::RegionHandle region(
        win32::check(CreateRectRgn(whole.left, whole.top, whole.right, whole.bottom), texts::kCannotArrangeControls));
    const win32::RegionHandle holeRegion(
        win32::check(CreateRectRgn(hole.left, hole.top, hole.right, hole.bottom), texts::kCannotArrangeControls));
    if (CombineRgn(region.get(), region.get(), holeRegion.get(), RGN_DIFF) == ERROR)
        win32::throwLastError(texts::kCannotArrangeControls);
    win32::check(SetWindowRgn(pageControl, region.get(), TRUE), texts::kCannotArrangeControls);
    // The window owns the region now.
    region.release();
}

FormControls::FormControls(const FormDescription& description, HWND form, Scale scale)
    : description_(description), scale_(scale) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    win32::check(InitCommonControlsEx(&classes), texts::kCannotRegisterClass);
    registerWindowClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE)), kPageClass, pageProc);

    const ControlDescription& formDescription = description.form();
    const auto addBuilt = [this](const ControlDescription& control, HWND window, const Color& color) {
        BuiltControl* built = &controls_.emplace(control.name, BuiltControl{&control, window, color}).first->second;
        byWindow_[window] = built;
    };
    addBuilt(formDescription, form, description.fontOf(formDescription).color);

    // Every window is made where it stays, labels measured first, since moving a window costs more than making it.
    const WindowDc screen(nullptr);
    for (std::size_t i = 1; i < description.controls.size(); ++i) {
        const ControlDescription& control = description.controls[i];
        const Font font = description.fontOf(control);
        const HFONT fontObject = fontFor(font);
        const std::wstring caption = win32::toUtf16(control.caption);
        HWND parent = controls_.at(control.parent).window;
        const Bounds& bounds = control.bounds;
        Bounds place{scale_(bounds.left), scale_(bounds.top), scale_(bounds.width), scale_(bounds.height)};
        if (control.kind == ControlKind::TabSheet) {
            // A page is a sibling of its tab control (see the class comment).
            const RECT area = pageArea(parent);
            place = {area.left, area.top, area.right - area.left, area.bottom - area.top};
            parent = GetParent(parent);
        } else if (control.kind == ControlKind::Label) {
            const SIZE size = labelSize(screen.get(), fontObject, caption);
            place.width = size.cx;
            place.height = size.cy;
        }
        const HWND window = create(control, caption, parent, place, kFirstControlId + static_cast<int>(i), fontObject);
        addBuilt(control, window, font.color);

        if (control.kind == ControlKind::GroupBox) {
            // Its own procedure is ahead of the button's before any control inside it can send anything.
            win32::check(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(groupBoxProc)),
                         std::string(texts::kCannotCreateControl) + control.name);
        } else if (control.kind == ControlKind::PageControl) {
            // The tabs first: the display area that the pages fill lies below their row.
            addTabs(window, description.pagesOf(control.name));
        }
    }

    for (const auto& entry : controls_)
        if (entry.second.description->kind == ControlKind::PageControl) arrangePages(entry.second);
}

void FormControls::arrangePages(const BuiltControl& pageControl) const {
    leaveDisplayAreaToPages(pageControl.window);
    const std::string& name = pageControl.description->name;
    const auto pages = description_.pagesOf(name);
    const auto active = std::find_if(pages.begin(), pages.end(), [&](const ControlDescription* page) {
        return page->name == pageControl.description->activePage;
    });
    showPage(name, active == pages.end() ? 0 : static_cast<int>(active - pages.begin()));
}

HWND FormControls::operator[](std::string_view name) const {
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no control named " + std::string(name));
    return it->second.window;
}

const ControlDescription* FormControls::descriptionOf(HWND window) const {
    const auto it = byWindow_.find(window);
    return it == byWindow_.end() || it->second->window != window ? nullptr : it->second->description;
}

COLORREF FormControls::textColor(HWND window) const {
    const auto it = byWindow_.find(window);
    return it == byWindow_.end() ? GetSysColor(COLOR_WINDOWTEXT) : colorRef(it->second->color);
}

void FormControls::showPage(std::string_view pageControl, int index) const {
    const HWND tabs = (*this)[pageControl];
    if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != index) SendMessageW(tabs, TCM_SETCURSEL, index, 0);
    int page = 0;
    for (const ControlDescription* control : description_.pagesOf(pageControl))
        ShowWindow((*this)[control->name], page++ == index ? SW_SHOW : SW_HIDE);
}

void FormControls::fitLabel(HWND label) const {
    const WindowDc dc(label);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    const SIZE size = labelSize(dc.get(), font, windowText(label));
    win32::check(SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
                 texts::kCannotArrangeControls);
}

HFONT FormControls::fontFor(const Font& font) {
    for (const auto& [known, handle] : fonts_)
        if (sameFontObject(known, font)) return handle.get();
    fonts_.emplace_back(font, createFont(font, scale_(font.height)));
    return fonts_.back().second.get();
}

HWND FormControls::create(const ControlDescription& control, const std::wstring& caption, HWND parent,
                          const Bounds& place, int id, HFONT font) {
    WindowKind kind = windowKindOf(control.kind);
    if (!control.enabled) kind.style |= WS_DISABLED;
    const HWND window = win32::check(
        CreateWindowExW(kind.exStyle, kind.windowClass, caption.c_str(), kind.style, place.left, place.top, place.width,
                        place.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr),
        std::string(texts::kCannotCreateControl) + control.name);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (control.kind == ControlKind::Edit) SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    if (control.checked) SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
    return window;
}

} // namespace quelltide::ui
