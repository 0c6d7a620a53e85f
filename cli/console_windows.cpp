// The Windows console and command line, which speak UTF-16 and a code page.

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/arguments.h"
#include "cli/console.h"
#include "cli/texts/usage_texts.h"
#include "core/platform/errors.h"
#include "core/platform/win32/system_words.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"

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

// Windows has no signal for either: the write fails with its error.
void letFailedWritesReturnErrors() {}

void forgetLastFailure() {
    errno = 0;
    SetLastError(ERROR_SUCCESS);
}

// The C runtime turns the system's error into an errno value that says less
// (EINVAL for a closed pipe): the system's own code is still there.
std::string lastFailureWords() {
    if (const DWORD code = GetLastError(); code != ERROR_SUCCESS)
        if (std::string words = win32::systemWords(code); !words.empty()) return words;
    return std::strerror(errno != 0 ? errno : EIO);
}

// In text mode the C runtime would end the input at the first Ctrl+Z.
void readStandardInputAsBytes() {
    _setmode(_fileno(stdin), _O_BINARY);
}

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
