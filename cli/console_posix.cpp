// Terminals here take UTF-8 as it comes, and so does the command line.

#include "cli/console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace quelltide::cli {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void letFailedWritesReturnErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void forgetLastFailure() {
    errno = 0;
}

std::string lastFailureWords() {
    return std::strerror(errno != 0 ? errno : EIO);
}

// POSIX streams make no difference between text and bytes.
void readStandardInputAsBytes() {}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

} // namespace quelltide::cli
