/*
 * Builds the main window from the parsed form description and ties its controls to the work behind
 * them. The constructor creates the window, then the controls, and bindControls records which edit
 * box shows which field and what each button runs. From then on a click goes from handleMessage to
 * run, which calls patcher_, fills edit boxes or shows a text. Closing only posts a quit: that
 * ends runMessageLoop, and the destructor destroys the window later.
 */
#include "ui/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/executable/failures.h"
#include "core/executable/field_table.h"
#include "core/platform/win32/failure.h"
#include "core/platform/win32/unicode.h"
#include "ui/file_dialog.h"
#include "ui/gdi.h"
#include "ui/message_box.h"
#include "ui/scale.h"
#include "ui/text.h"
#include "ui/texts.h"

namespace quelltide::ui {

namespace {

// The text height of the base font on the screen the form was designed on.
constexpr int kDesignTextHeight = 13;

} // namespace

MainWindow::MainWindow(HINSTANCE instance, std::wstring applicationTitle, FileSystem& fileSystem)
    : title_(std::move(applicationTitle)), description_(parseFormDescription(formDescriptionText(instance))),
      application_(instance, title_), patcher_(*this, fileSystem) {
    const Scale scale = screenScale(description_.fontOf(description_.form()), kDesignTextHeight);
    const ControlDescription& form = description_.form();
    RECT bounds{0, 0, scale(form.bounds.width), scale(form.bounds.height)};
    // Grows the client area to the outer window, so left and top usually turn negative. From -8 to
    // 408, for example, the width is 416, which is why it is taken as right minus left.
    win32::check(AdjustWindowRectEx(&bounds, kStyle, FALSE, kExStyle), texts::kCannotCreateWindow);
    // Centred on the whole desktop, all monitors together, counted from its origin.
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // On a desktop 1920 wide, a window of 800 starts at 560. One of 2000 would start at -40, so 0
    // is used and its left edge stays in view.
    const int left = std::max(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2);
    bounds = {left, top, left + width, top + height};

    registerClass(instance, kClassName, LoadIconW(instance, L"MAINICON"));
    create(instance, kClassName, kExStyle, kStyle, bounds, win32::toUtf16(form.caption), application_.hwnd());
    application_.setMainWindow(hwnd());
    try {
        controls_ = std::make_unique<FormControls>(description_, hwnd(), scale);
        bindControls();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the window has to
        // be destroyed here.
        destroyWindow();
        throw;
    }
}

void MainWindow::bindControls() {
    for (const ControlDescription& control : description_.controls) {
        // The loop variable hides the method of the same name, hence this->.
        const HWND window = this->control(control.name);
        // Field 0 means the control shows no field, so it gets no entry.
        if (control.field) edits_[control.field] = window;
        if (control.action != ButtonAction::None)
            bindings_.emplace(GetDlgCtrlID(window), bindingOf(description_, control));
        const bool takesFocus = control.kind == ControlKind::Button || control.kind == ControlKind::Edit ||
                                control.kind == ControlKind::CheckBox || control.kind == ControlKind::PageControl;
        // Takes the first enabled control in description order. A page control stands before the
        // controls on its pages, so it wins over them.
        if (!firstFocus_ && takesFocus && control.enabled) firstFocus_ = window;
    }
    // withRole throws when no control has the role, so a form lacking any of these four makes the
    // constructor fail.
    saveButton_ = control(description_.withRole(Role::SaveButton).name);
    pathLabel_ = control(description_.withRole(Role::PathLabel).name);
    saveLimits_ = control(description_.withRole(Role::SaveLimits).name);
    saveNames_ = control(description_.withRole(Role::SaveNames).name);
}

MainWindow::~MainWindow() {
    // Done before the window goes, so that application_ is not left with the handle of a destroyed
    // window.
    application_.setMainWindow(nullptr);
    destroyWindow();
}

void MainWindow::show() {
    // Set before the window is shown, because activation sends WM_ACTIVATE, whose handler puts the
    // focus on this control. Later calls keep the control the user was last in.
    if (!shown_) focusBeforeDeactivation_ = firstFocus_;
    application_.show();
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    if (!shown_) SetFocus(firstFocus_);
    shown_ = true;
}

bool MainWindow::preTranslateMessage(MSG& message) {
    // Handles Tab, the arrow keys, Enter and Escape between the controls. True means the message
    // is already processed and must not be dispatched again.
    return IsDialogMessageW(hwnd(), &message) != FALSE;
}

void MainWindow::setFieldText(int field, const std::string& text) {
    const std::wstring shown = fieldTextToWide(text);
    // Text that is already shown is not set again, so the edit box keeps its caret and selection.
    if (windowText(edit(field)) != shown)
        win32::check(SetWindowTextW(edit(field), shown.c_str()), texts::kCannotSetText);
}

std::string MainWindow::fieldText(int field) {
    return wideToFieldText(windowText(edit(field)));
}

std::optional<std::string> MainWindow::chooseFile(const std::string& presetPath) {
    return chooseFileToOpen(hwnd(), {texts::kChooseFileTitle, texts::kChooseFileFilterName, kExecutableName,
                                     texts::kChooseFileInitialFolder, presetPath});
}

void MainWindow::openCancelled() {
    // The message comes before the quit, since a posted quit would also reach the message loop of
    // a modal box.
    showMessage(std::string(texts::kChoiceRefused));
    quit();
}

void MainWindow::fileChosen(const std::string& path) {
    win32::check(SetWindowTextW(pathLabel_, win32::toUtf16(path).c_str()), texts::kCannotSetText);
    // fitLabel is given only the window, so the new text must be in place first.
    controls_->fitLabel(pathLabel_);
}

void MainWindow::fileOpened() {
    showMessage(std::string(texts::kFileOpened));
}

void MainWindow::openFinished() {
    EnableWindow(saveButton_, TRUE);
}

FieldGroups MainWindow::groupsToSave() {
    const auto checked = [](HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    // Filled by position, limits first and names second; swapping them would swap what the two
    // check boxes choose.
    return {checked(saveLimits_), checked(saveNames_)};
}

void MainWindow::saved() {
    showMessage(std::string(texts::kAllSaved));
}

void MainWindow::showMessage(const std::string& text) {
    showMessageBox(hwnd(), title_, win32::toUtf16(text));
}

void MainWindow::quit() {
    PostQuitMessage(0);
}

// Exceptions other than UnsupportedSizeError pass through here and through handleMessage to the
// caller.
void MainWindow::run(const ButtonBinding& binding) {
    switch (binding.action) {
    case ButtonAction::Open:
    case ButtonAction::Save:
        try {
            if (binding.action == ButtonAction::Open)
                patcher_.open();
            else
                patcher_.save();
        } catch (const UnsupportedSizeError&) {
            // Only Open meets it. No field can be found in such a file: say so
            // and end, as a refused choice does.
            showMessage(std::string(texts::kUnsupportedSize));
            quit();
        }
        return;
    case ButtonAction::Defaults:
        for (const int field : binding.fields)
            setFieldText(field, std::string(fieldByNumber(field).defaultText));
        return;
    case ButtonAction::Info: showMessage(std::string(binding.infoText)); return;
    case ButtonAction::None: return;
    }
}

void MainWindow::reportFailure(std::string_view text) noexcept {
    // A button may still hold the mouse from the click that failed.
    ReleaseCapture();
    showErrorBox(hwnd(), title_, text);
}

bool MainWindow::isButton(HWND window) const {
    // GetFocus can give null, and a window may have no description; neither counts as a button.
    const ControlDescription* control = window ? controls_->descriptionOf(window) : nullptr;
    return control && control->kind == ControlKind::Button;
}

HWND MainWindow::edit(int field) const {
    return edits_.at(field);
}

LRESULT MainWindow::controlColor(HDC dc, HWND control, int background) const {
    // The background colour behind the letters and the returned brush use the same system colour,
    // otherwise the text would stand on a strip of its own. System brushes are not to be deleted.
    SetTextColor(dc, controls_->textColor(control));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages already arrive while the window and its controls are being created, before
    // controls_ is set. The cases below use it, so these get the default handling.
    if (!controls_) return DefWindowProcW(hwnd(), message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // Enter and Escape also arrive here, as IDOK and IDCANCEL, which no control has: they start nothing.
        if (HIWORD(wParam) == BN_CLICKED) {
            // Enter and Escape pass the test above, as BN_CLICKED is 0 and so is their high word.
            // This lookup by control id is what stops them.
            if (const auto binding = bindings_.find(LOWORD(wParam)); binding != bindings_.end()) {
                run(binding->second);
                return 0;
            }
        }
        break;
    case DM_GETDEFID: {
        // While a button has the focus it is the default one, so Enter clicks it;
        // no button is the default otherwise.
        const HWND focus = GetFocus();
        return isButton(focus) ? MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID) : 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const ControlDescription* source = controls_->descriptionOf(header->hwndFrom);
        // TCN_SELCHANGE comes after the selection has moved, so TCM_GETCURSEL gives the new page,
        // counted from 0.
        if (header->code == TCN_SELCHANGE && source && source->kind == ControlKind::PageControl)
            controls_->showPage(source->name, static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_CTLCOLOREDIT:
        return controlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), COLOR_WINDOW);
    case WM_CTLCOLORSTATIC:
        // Check boxes and disabled or read-only edit boxes also ask for their colours through this
        // message, not just labels.
        return controlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), COLOR_BTNFACE);
    case WM_ACTIVATE:
        // Give the focus back to the control that had it before a modal box took it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // If the focus is not on a child, the control remembered earlier stays.
            if (focus && IsChild(hwnd(), focus)) focusBeforeDeactivation_ = focus;
        } else if (focusBeforeDeactivation_ && IsWindow(focusBeforeDeactivation_)) {
            SetFocus(focusBeforeDeactivation_);
            // The default handling would move the focus to the window itself, so it is skipped.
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

void runMessageLoop(MainWindow& form) {
    MSG message;
    // GetMessageW gives 0 for a quit and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.preTranslateMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace quelltide::ui
