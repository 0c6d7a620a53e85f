// The program's entry: welcome message, title, main window, message loop.

#include <windows.h>

#include <exception>

#include "core/errors.h"
#include "ui/Unit1.h"
#include "ui/application_title.h"
#include "ui/message_box.h"
#include "ui/text.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace quelltide::ui;
    std::wstring title = defaultTitle(executablePath());
    try {
        showWelcomeMessage(title);
        title = widen(kApplicationTitle);
        TForm1 form(instance, title);
        form.show();
        runMessageLoop(form);
    } catch (const std::exception& failure) {
        showErrorBox(nullptr, title, widen(quelltide::errorBoxText(failure.what())));
    }
    // However the program ends.
    return 0;
}
