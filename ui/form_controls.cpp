#include "ui/form_controls.h"

#include <commctrl.h>

#include <stdexcept>

#include "core/win32/failure.h"
#include "core/win32/unicode.h"
#include "ui/base_window.h"
#include "ui/gdi.h"
#include "ui/text.h"
#include "ui/texts.h"

namespace quelltide::ui {

namespace {

constexpr wchar_t kContainerClass[] = L"QuelltideContainer";
// Control ids start above IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 1000;

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return SendMessageW(GetParent(window), message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

BYTE charsetOf(Charset charset) {
    switch (charset) {
    case Charset::Cyrillic: return RUSSIAN_CHARSET;
    case Charset::Western: return ANSI_CHARSET;
    default: return DEFAULT_CHARSET;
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

// The display area of a tab control, in its own client coordinates.
RECT displayArea(HWND pageControl) {
    RECT area{};
    win32::check(GetClientRect(pageControl, &area), texts::kCannotArrangeControls);
    SendMessageW(pageControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

} // namespace

win32::FontHandle createFont(const Font& font, int height) {
    return win32::FontHandle(win32::check(CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                                      font.underline ? TRUE : FALSE, FALSE, charsetOf(font.charset),
                                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                      DEFAULT_PITCH | FF_DONTCARE, win32::toUtf16(font.face).c_str()),
                                          std::string(texts::kCannotCreateFont) + font.face));
}

FormControls::FormControls(const FormDescription& description, HWND form, Scale scale)
    : description_(description), scale_(scale) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    win32::check(InitCommonControlsEx(&classes), texts::kCannotRegisterClass);
    registerWindowClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE)), kContainerClass,
                        containerProc);

    const ControlDescription& formDescription = description.form();
    const auto addBuilt = [this](const ControlDescription& control, HWND window, const Color& color) {
        BuiltControl* built = &controls_.emplace(control.name, BuiltControl{&control, window, color}).first->second;
        byWindow_[window] = built;
        return built;
    };
    addBuilt(formDescription, form, description.fontOf(formDescription).color);

    std::vector<HWND> frames;
    for (std::size_t i = 1; i < description.controls.size(); ++i) {
        const ControlDescription& control = description.controls[i];
        const BuiltControl& parent = controls_.at(control.parent);
        // A page is a sibling of its tab control (see the class comment).
        const HWND parentWindow =
            parent.description->kind == ControlKind::PageControl ? GetParent(parent.window) : parent.window;
        const Font font = description.fontOf(control);
        const HFONT fontObject = fontFor(font);
        const HWND window = create(control, parentWindow, fontObject);
        SetWindowLongPtrW(window, GWLP_ID, kFirstControlId + static_cast<LONG_PTR>(i));
        const BuiltControl* built = addBuilt(control, window, font.color);

        if (control.kind == ControlKind::GroupBox) {
            // The frame and caption are drawn by a group box button filling the container.
            const HWND frame = win32::check(CreateWindowExW(0, L"BUTTON", win32::toUtf16(control.caption).c_str(),
                                                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0,
                                                            scale_(control.bounds.width), scale_(control.bounds.height),
                                                            window, nullptr, nullptr, nullptr),
                                            std::string(texts::kCannotCreateControl) + control.name);
            SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(fontObject), FALSE);
            byWindow_[frame] = built;
            frames.push_back(frame);
        } else if (control.kind == ControlKind::TabSheet) {
            std::wstring caption = win32::toUtf16(control.caption);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            const auto count = SendMessageW(parent.window, TCM_GETITEMCOUNT, 0, 0);
            if (SendMessageW(parent.window, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                             reinterpret_cast<LPARAM>(&item)) < 0)
                win32::throwLastError(std::string(texts::kCannotCreateControl) + control.name);
        } else if (control.kind == ControlKind::Label) {
            fitLabel(window);
        }
    }

    // Frames go beneath the controls they surround.
    for (const HWND frame : frames)
        win32::check(SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE),
                     texts::kCannotArrangeControls);

    for (const auto& entry : controls_)
        if (entry.second.description->kind == ControlKind::PageControl) arrangePages(entry.second);
}

void FormControls::arrangePages(const BuiltControl& pageControl) const {
    const std::string& name = pageControl.description->name;
    const RECT area = pageArea(pageControl.window);
    int index = 0;
    int active = 0;
    for (const auto& control : description_.controls) {
        if (control.kind != ControlKind::TabSheet || control.parent != name) continue;
        win32::check(SetWindowPos((*this)[control.name], nullptr, area.left, area.top, area.right - area.left,
                                  area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE),
                     texts::kCannotArrangeControls);
        if (control.name == pageControl.description->activePage) active = index;
        ++index;
    }
    // The tab control keeps its tab row and border; the display area is the pages'.
    RECT whole{};
    win32::check(GetClientRect(pageControl.window, &whole), texts::kCannotArrangeControls);
    const RECT hole = displayArea(pageControl.window);
    win32::RegionHandle region(
        win32::check(CreateRectRgn(whole.left, whole.top, whole.right, whole.bottom), texts::kCannotArrangeControls));
    const win32::RegionHandle holeRegion(
        win32::check(CreateRectRgn(hole.left, hole.top, hole.right, hole.bottom), texts::kCannotArrangeControls));
    if (CombineRgn(region.get(), region.get(), holeRegion.get(), RGN_DIFF) == ERROR)
        win32::throwLastError(texts::kCannotArrangeControls);
    win32::check(SetWindowRgn(pageControl.window, region.get(), TRUE), texts::kCannotArrangeControls);
    // The window owns the region now.
    region.release();
    showPage(name, active);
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
    for (const auto& control : description_.controls) {
        if (control.kind != ControlKind::TabSheet || control.parent != pageControl) continue;
        ShowWindow((*this)[control.name], page++ == index ? SW_SHOW : SW_HIDE);
    }
}

void FormControls::fitLabel(HWND label) const {
    const std::wstring text = windowText(label);
    WindowDc dc(label);
    win32::check(dc.get(), texts::kCannotMeasureText);
    SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    TEXTMETRICW metrics{};
    win32::check(GetTextMetricsW(dc.get(), &metrics), texts::kCannotMeasureText);
    win32::check(GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size),
                 texts::kCannotMeasureText);
    win32::check(
        SetWindowPos(label, nullptr, 0, 0, size.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
        texts::kCannotArrangeControls);
}

HFONT FormControls::fontFor(const Font& font) {
    for (const auto& [known, handle] : fonts_)
        if (sameFontObject(known, font)) return handle.get();
    fonts_.emplace_back(font, createFont(font, scale_(font.height)));
    return fonts_.back().second.get();
}

HWND FormControls::create(const ControlDescription& control, HWND parent, HFONT font) {
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    // Every control that takes the focus is a group of its own, so arrow keys never move the focus.
    constexpr DWORD kTabStop = WS_TABSTOP | WS_GROUP;
    switch (control.kind) {
    case ControlKind::GroupBox:
        windowClass = kContainerClass;
        exStyle = WS_EX_CONTROLPARENT;
        break;
    case ControlKind::TabSheet:
        windowClass = kContainerClass;
        style = WS_CHILD;
        exStyle = WS_EX_CONTROLPARENT;
        break;
    case ControlKind::Button: style |= kTabStop | BS_PUSHBUTTON; break;
    case ControlKind::CheckBox: style |= kTabStop | BS_AUTOCHECKBOX; break;
    case ControlKind::Edit:
        windowClass = L"EDIT";
        style |= kTabStop | ES_LEFT | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Label:
        windowClass = L"STATIC";
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        break;
    case ControlKind::PageControl:
        windowClass = WC_TABCONTROLW;
        style |= kTabStop | WS_CLIPSIBLINGS;
        break;
    case ControlKind::Form: throw std::logic_error("a form inside a form: " + control.name);
    }
    if (!control.enabled) style |= WS_DISABLED;

    const Bounds& bounds = control.bounds;
    const HWND window = win32::check(
        CreateWindowExW(exStyle, windowClass, win32::toUtf16(control.caption).c_str(), style, scale_(bounds.left),
                        scale_(bounds.top), scale_(bounds.width), scale_(bounds.height), parent, nullptr,
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr),
        std::string(texts::kCannotCreateControl) + control.name);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (control.kind == ControlKind::Edit) SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    if (control.checked) SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
    return window;
}

RECT FormControls::pageArea(HWND pageControl) const {
    RECT area = displayArea(pageControl);
    MapWindowPoints(pageControl, GetParent(pageControl), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

} // namespace quelltide::ui
