/*
 * Shows two kinds of modal box: a dialog laid out here for ordinary text, and the system's own
 * message box for failures. The first starts as an empty in-memory template. When the dialog is
 * initialised, its procedure measures the text, creates the two controls and sizes the window
 * around them. A content record on the caller's stack carries the strings and font in, and carries
 * any exception back out to be raised again once the dialog has closed. The failure path uses none
 * of this, so it still works when that layout cannot.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <exception>

#include "core/platform/win32/failure.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"
#include "ui/gdi.h"
#include "ui/texts.h"

namespace quelltide::ui {

namespace {

// Must differ from IDOK and IDCANCEL, the ids that close the box.
constexpr int kTextId = 100;

// Borrows the strings and the font. They stay alive because showMessageBox holds them until the
// modal call returns.
struct BoxContent {
    const std::wstring& caption;
    const std::wstring& text;
    HFONT font;
    // What went wrong inside the box's own procedure, raised again once it has gone.
    std::exception_ptr failure;
};

// Spacing in dialog units of the message font, as message dialogs have it.
constexpr int kMargin = 8;
constexpr int kSpacing = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

// Runs while the dialog is still hidden. The order matters: measured text gives the client size,
// which places the button and then gives the outer size.
void layOut(HWND box, const BoxContent& content) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    // Half the screen is the wrapping width. DT_CALCRECT draws nothing: it narrows the rectangle
    // for shorter text and sets its bottom to the height needed.
    RECT textRect{0, 0, screenWidth / 2, 0};
    TEXTMETRICW metrics{};
    {
        // The inner scope puts the old font back and then releases the device context, in reverse
        // order of declaration.
        const WindowDc dc(box);
        const SelectedObject font(dc.get(), content.font);
        metrics = textMetrics(dc.get());
        win32::check(DrawTextW(dc.get(), content.text.c_str(), static_cast<int>(content.text.size()), &textRect,
                               DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX),
                     texts::kCannotMeasureText);
    }
    // A horizontal dialog unit is a quarter of the average character width and a vertical one an
    // eighth of the text height. With a width of 6 and a height of 15, the 50 by 14 button becomes
    // 75 by 26 pixels.
    const auto horizontal = [&](int units) { return MulDiv(units, metrics.tmAveCharWidth, 4); };
    const auto vertical = [&](int units) { return MulDiv(units, metrics.tmHeight, 8); };

    const int textWidth = textRect.right - textRect.left;
    const int textHeight = textRect.bottom - textRect.top;
    const int buttonWidth = horizontal(kButtonWidth);
    const int buttonHeight = vertical(kButtonHeight);
    // The button sets a minimum width for short texts. With those metrics, a text of 300 by 60
    // gives 300 + 2 * 12 = 324 wide and 60 + 19 + 26 + 2 * 15 = 135 high.
    const int clientWidth = std::max(textWidth, buttonWidth) + 2 * horizontal(kMargin);
    const int clientHeight = textHeight + vertical(kSpacing) + buttonHeight + 2 * vertical(kMargin);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // SS_NOPREFIX matches DT_NOPREFIX above, so an ampersand is drawn as it was measured.
    const HWND text =
        win32::check(CreateWindowExW(0, L"STATIC", content.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                     horizontal(kMargin), vertical(kMargin), textWidth, textHeight, box,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), instance, nullptr),
                     texts::kCannotShowMessageBox);
    // The id IDOK makes a click arrive in boxProc as the command that closes the box.
    const HWND ok = win32::check(
        CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                        (clientWidth - buttonWidth) / 2, clientHeight - vertical(kMargin) - buttonHeight, buttonWidth,
                        buttonHeight, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr),
        texts::kCannotShowMessageBox);
    // New controls start with the system font, and the text would not fit the size measured for
    // it.
    for (const HWND control : {text, ok})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(content.font), FALSE);

    // Grows the client area by frame and caption. Left and top come out negative, so the size is a
    // difference and not just right and bottom.
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    win32::check(SetWindowPos(box, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                              SWP_NOZORDER | SWP_NOACTIVATE),
                 texts::kCannotShowMessageBox);
    win32::check(SetWindowTextW(box, content.caption.c_str()), texts::kCannotShowMessageBox);
}

INT_PTR CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_INITDIALOG: {
        auto& content = *reinterpret_cast<BoxContent*>(lParam);
        try {
            layOut(box, content);
        } catch (...) {
            // No exception may cross the system's dialog code.
            content.failure = std::current_exception();
            // The box ends before it is shown. IDABORT is not -1, so showMessageBox goes on to the
            // stored exception.
            EndDialog(box, IDABORT);
        }
        return TRUE; // the focus goes to OK
    }
    // Escape and the close button arrive as IDCANCEL although no control has that id.
    case WM_COMMAND:
        // OK is both the default and the cancel button.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// A dialog with no controls; they are made at WM_INITDIALOG, once the text is measured.
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header;
    // The system reads these three words straight after the header. Zero means no menu, the
    // standard dialog class and an empty title.
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

} // namespace

void showMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    win32::check(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0),
                 texts::kCannotReadMessageFont);
    // Owns the font until after the dialog has gone, as both controls go on using it.
    const win32::FontHandle font(
        win32::check(CreateFontIndirectW(&metrics.lfMessageFont), texts::kCannotReadMessageFont));

    EmptyDialogTemplate dialog{};
    // Without DS_SETFONT the system expects no font data after the title word.
    dialog.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    BoxContent content{caption, text, font.get(), nullptr};
    // Blocks until EndDialog. Only -1 is tested, since the button result carries no choice.
    if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner, boxProc,
                                reinterpret_cast<LPARAM>(&content)) == -1)
        win32::throwLastError(texts::kCannotShowMessageBox);
    if (content.failure) std::rethrow_exception(content.failure);
}

std::string errorBoxText(const std::string& message) {
    // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative, so a message ending in a
    // Cyrillic letter gets its full stop too. "failed" becomes "failed.", while "failed (5)"
    // stays.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void showErrorBox(HWND owner, const std::wstring& caption, std::string_view message) noexcept {
    std::wstring text;
    try {
        text = win32::toUtf16(errorBoxText(std::string(message)));
    } catch (...) {
        const std::string_view fallback = texts::kUnexpectedFailure;
        // Widening byte by byte is right only while the fallback text is ASCII.
        text.assign(fallback.begin(), fallback.end()); // ASCII
    }
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace quelltide::ui
