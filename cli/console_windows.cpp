// The Windows console and command line, which speak UTF-16 and a code page.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "console.h"

namespace quelltide::cli {

namespace {

std::string toUtf8(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string utf8(static_cast<std::size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

} // namespace

// argv holds the command line in the ANSI code page, which turns Cyrillic
// into '?' on most systems: the UTF-16 command line holds what was typed.
std::vector<std::string> utf8Arguments(int, char**) {
    struct LocalFreer {
        void operator()(wchar_t** block) const { LocalFree(block); }
    };
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(wide.get()[i]));
    return arguments;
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
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    SetConsoleOutputCP(previousCodePage_);
}

} // namespace quelltide::cli
