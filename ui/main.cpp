// The program's entry: welcome message, title, main window, message loop.

#include <windows.h>

#include <exception>

#include "core/platform/win32/module_path.h"
#include "core/platform/win32/unicode.h"
#include "ui/application_title.h"
#include "ui/failure_text.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/texts.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace quelltide;
    std::wstring title;
    try {
        title = ui::defaultTitle(win32::modulePath());
        // Once at every start, before the main window exists.
        ui::showMessageBox(nullptr, title, win32::toUtf16(ui::texts::kWelcome));
        title = win32::toUtf16(ui::texts::kApplicationTitle);
        ui::MainWindow form(instance, title);
        form.show();
        ui::runMessageLoop(form);
    } catch (const std::exception& failure) {
        // What fails before the message loop runs, or ends it.
        ui::showErrorBox(nullptr, title, ui::failureText(failure));
    }
    // However the program ends.
    return 0;
}
