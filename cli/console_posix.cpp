// Terminals here take UTF-8 as it comes, and so does the command line.

#include "console.h"

#include <algorithm>
#include <csignal>

namespace quelltide::cli {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void letWritesToClosedPipesFail() {
    std::signal(SIGPIPE, SIG_IGN);
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

} // namespace quelltide::cli
