// The Windows console and command line, which speak UTF-16 and a code page.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>

#include "arguments.h"
#include "console.h"
#include "core/errors.h"
#include "core/win32/unicode.h"
#include "core/win32/unique_handle.h"
#include "texts.h"

namespace quelltide::cli {

namespace {

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

} // namespace

// argv holds the command line in the ANSI code page, which turns Cyrillic
// into '?' on most systems: the UTF-16 command line holds what was typed.
std::vector<std::string> utf8Arguments(int, char**) {
    int count = 0;
    const win32::LocalMemory<wchar_t**> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) {
        try {
            arguments.push_back(win32::toUtf8(wide.get()[i]));
        } catch (const Error&) {
            throw UsageError(texts::argumentWithoutUtf8Form(i));
        }
    }
    return arguments;
}

// Windows has no signal for it: the write fails with ERROR_NO_DATA.
void letWritesToClosedPipesFail() {}

Utf8Console::Utf8Console() {
    if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE)) return;
    const UINT previous = GetConsoleOutputCP();
    if (previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) previousCodePage_ = previous;
}

Utf8Console::~Utf8Console() {
    if (previousCodePage_ == 0) return;
    // The console keeps the code page after this program ends: everything
    // written must reach it before the old code page comes back.
    std::fflush(nullptr);
    SetConsoleOutputCP(previousCodePage_);
}

} // namespace quelltide::cli
