/*
 * Builds the main window from a form description, scales it to the screen's font and routes its
 * messages. A click is traced from window handle to button number, then through the handler table
 * to runButtonCommand, which calls the patcher, fills in defaults or shows a text. The patcher
 * works back through this object's overrides to ask for a file, read and set the edit boxes and
 * show messages. Quitting only ends the message loop; the destructor destroys the window.
 */
#include "ui/Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/errors.h"
#include "core/field_table.h"
#include "core/win32/failure.h"
#include "core/win32/unicode.h"
#include "ui/file_dialog.h"
#include "ui/gdi.h"
#include "ui/message_box.h"
#include "ui/scale.h"
#include "ui/text.h"
#include "ui/texts.h"

namespace quelltide::ui {

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
// The text height of the base font on the screen the form was designed on.
constexpr int kDesignTextHeight = 13;

} // namespace

void showWelcomeMessage(const std::wstring& caption) {
    showMessageBox(nullptr, caption, win32::toUtf16(texts::kWelcome));
}

// The order matters: handleMessage looks up button n at index n - 1, so Button5Click must stand at
// index 4.
const std::array<TForm1::ClickHandler, kButtonCount> TForm1::kClickHandlers = {
    &TForm1::Button1Click,  &TForm1::Button2Click,  &TForm1::Button3Click,  &TForm1::Button4Click,
    &TForm1::Button5Click,  &TForm1::Button6Click,  &TForm1::Button7Click,  &TForm1::Button8Click,
    &TForm1::Button9Click,  &TForm1::Button10Click, &TForm1::Button11Click, &TForm1::Button12Click,
    &TForm1::Button13Click, &TForm1::Button14Click, &TForm1::Button15Click, &TForm1::Button16Click,
    &TForm1::Button17Click, &TForm1::Button18Click, &TForm1::Button19Click, &TForm1::Button20Click,
    &TForm1::Button21Click, &TForm1::Button22Click, &TForm1::Button23Click, &TForm1::Button24Click,
    &TForm1::Button25Click, &TForm1::Button26Click, &TForm1::Button27Click, &TForm1::Button28Click,
    &TForm1::Button29Click, &TForm1::Button30Click, &TForm1::Button31Click, &TForm1::Button32Click,
    &TForm1::Button33Click, &TForm1::Button34Click, &TForm1::Button35Click, &TForm1::Button36Click,
    &TForm1::Button37Click, &TForm1::Button38Click,
};

// Members are initialised in the order the class declares them, so the description is parsed
// before any window exists. The patcher receives `*this` before the window is made.
TForm1::TForm1(HINSTANCE instance, std::wstring applicationTitle, FileSystem& fileSystem)
    : title_(std::move(applicationTitle)), description_(parseFormDescription(formDescriptionText(instance, L"TFORM1"))),
      patcher_(*this, fileSystem) {
    const Scale scale = screenScale(description_.fontOf(description_.form()), kDesignTextHeight);
    const ControlDescription& form = description_.form();
    RECT bounds{0, 0, scale(form.bounds.width), scale(form.bounds.height)};
    // Grows the client area by caption and borders. This can make left and top negative, so the
    // size is taken as differences.
    win32::check(AdjustWindowRectEx(&bounds, kStyle, FALSE, kExStyle), texts::kCannotCreateWindow);
    // Centred on the whole desktop, all monitors together, counted from its origin.
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // A window 800 wide on a 1920 desktop starts at 560. One wider than the desktop would start at
    // a negative position, so 0 keeps its caption and left edge in reach.
    const int left = std::max(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2);
    bounds = {left, top, left + width, top + height};

    registerClass(instance, kFormClass, LoadIconW(instance, L"MAINICON"));
    create(instance, kFormClass, kExStyle, kStyle, bounds, win32::toUtf16(form.caption));
    try {
        // From here on handleMessage does its own routing, since it tests this pointer.
        controls_ = std::make_unique<FormControls>(description_, hwnd(), scale);
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            buttons_[i] = control("Button" + std::to_string(i + 1));
        for (std::size_t i = 0; i < edits_.size(); ++i)
            edits_[i] = control("Edit" + std::to_string(i + 1));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the window has to
        // be destroyed here.
        destroyWindow();
        throw;
    }
}

// Done in the body, while the members still exist, because destroying a window sends it messages
// that reach handleMessage.
TForm1::~TForm1() {
    destroyWindow();
}

void TForm1::show() {
    // Set before ShowWindow, whose activation makes handleMessage give the focus to this control.
    // Later calls leave the focus where the user had it.
    if (!shown_) focusBeforeDeactivation_ = buttons_[0];
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    if (!shown_) SetFocus(buttons_[0]);
    shown_ = true;
}

bool TForm1::preTranslateMessage(MSG& message) {
    // IsDialogMessageW dispatches the messages it takes, so after true the caller must not
    // dispatch them again.
    return IsDialogMessageW(hwnd(), &message) != FALSE;
}

void TForm1::setFieldText(int field, const std::string& text) {
    const std::wstring shown = fieldTextToWide(text);
    // A box that already shows the text is left alone, which keeps its caret and selection.
    if (windowText(edit(field)) != shown)
        win32::check(SetWindowTextW(edit(field), shown.c_str()), texts::kCannotSetText);
}

std::string TForm1::fieldText(int field) {
    return wideToFieldText(windowText(edit(field)));
}

std::optional<std::string> TForm1::chooseFile(const std::string& presetPath) {
    return chooseFileToOpen(hwnd(), {texts::kChooseFileTitle, texts::kChooseFileFilterName, kExecutableName,
                                     texts::kChooseFileInitialFolder, presetPath});
}

void TForm1::fileChosen(const std::string& path) {
    const HWND label = control("Label1");
    win32::check(SetWindowTextW(label, win32::toUtf16(path).c_str()), texts::kCannotSetText);
    controls_->fitLabel(label);
}

void TForm1::openFinished() {
    // The array counts from 0, so this is Button2.
    EnableWindow(buttons_[1], TRUE);
}

FieldGroups TForm1::groupsToSave() {
    const auto checked = [this](const char* name) {
        return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    return {checked("CheckBox1"), checked("CheckBox2")};
}

void TForm1::showMessage(const std::string& text) {
    showMessageBox(hwnd(), title_, win32::toUtf16(text));
}

void TForm1::quit() {
    // WM_QUIT is delivered only when no posted messages are left, so the running handler finishes
    // first.
    PostQuitMessage(0);
}

// Only the unsupported size is handled here; other exceptions leave through the click handler.
void TForm1::runButtonCommand(int button) {
    const ButtonCommand& command = buttonCommand(button);
    switch (command.kind) {
    case ButtonCommand::Kind::Open: try { patcher_.open();
        } catch (const UnsupportedSizeError&) {
            // No field can be found in such a file: say so and end, as the refused choice does.
            showMessage(std::string(texts::kUnsupportedSize));
            // Comes after the message, because a modal box closes at once when a quit is already
            // pending.
            quit();
        }
        return;
    case ButtonCommand::Kind::Save: patcher_.save(); return;
    case ButtonCommand::Kind::Defaults:
        // Both ends are included. Only the edit boxes change here; the file is not written.
        for (int field = command.firstField; field <= command.lastField; ++field)
            setFieldText(field, std::string(fieldByNumber(field).defaultText));
        return;
    case ButtonCommand::Kind::Info: showMessage(std::string(command.infoText)); return;
    }
}

void TForm1::reportFailure(std::string_view message) noexcept {
    // A button may still hold the mouse from the click that failed.
    ReleaseCapture();
    showErrorBox(hwnd(), title_, message);
}

int TForm1::buttonNumber(HWND window) const {
    const auto it = std::find(buttons_.begin(), buttons_.end(), window);
    // Counts from 1, with 0 for no button. Null is ruled out because unfilled slots hold null and
    // would match it.
    return window && it != buttons_.end() ? static_cast<int>(it - buttons_.begin()) + 1 : 0;
}

HWND TForm1::edit(int field) const {
    // Fields count from 1. Field 0 wraps to a huge index, so at() throws for it as for one past
    // the end.
    return edits_.at(static_cast<std::size_t>(field - 1));
}

LRESULT TForm1::controlColor(HDC dc, HWND control, int background) const {
    SetTextColor(dc, controls_->textColor(control));
    SetBkColor(dc, GetSysColor(background));
    // The brush belongs to the system and must not be deleted. It matches the colour set behind
    // the text, so no patches show.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Creating the window already sends messages, before there are controls to route them to.
    if (!controls_) return DefWindowProcW(hwnd(), message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // Enter and Escape also arrive here, as IDOK and IDCANCEL from no button: they start nothing.
        if (HIWORD(wParam) == BN_CLICKED) {
            if (const int button = buttonNumber(reinterpret_cast<HWND>(lParam))) {
                (this->*kClickHandlers[static_cast<std::size_t>(button - 1)])();
                return 0;
            }
        }
        break;
    case DM_GETDEFID: {
        // While a button has the focus it is the default one, so Enter clicks it;
        // no button is the default otherwise.
        const HWND focus = GetFocus();
        return buttonNumber(focus) ? MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID) : 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const ControlDescription* source = controls_->descriptionOf(header->hwndFrom);
        // This notification comes after the change, so the selection read is the new page.
        if (header->code == TCN_SELCHANGE && source && source->kind == ControlKind::PageControl)
            controls_->showPage(source->name, static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_CTLCOLOREDIT:
        return controlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), COLOR_WINDOW);
    // Disabled and read-only edit boxes send this message too, and so get the grey background.
    case WM_CTLCOLORSTATIC:
        return controlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), COLOR_BTNFACE);
    case WM_ACTIVATE:
        // Give the focus back to the control that had it before a modal box took it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // IsChild leaves out the form itself, so only a control is remembered.
            if (focus && IsChild(hwnd(), focus)) focusBeforeDeactivation_ = focus;
        } else if (focusBeforeDeactivation_ && IsWindow(focusBeforeDeactivation_)) {
            SetFocus(focusBeforeDeactivation_);
            // Returns here because the default handling would move the focus to the form itself.
            return 0;
        }
        break;
    case WM_CLOSE:
        // The loop ends; the window goes with this object afterwards.
        quit();
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd(), message, wParam, lParam);
}

void runMessageLoop(TForm1& form) {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.preTranslateMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace quelltide::ui
