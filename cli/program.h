#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "core/file_system.h"

namespace quelltide::cli {

// Where the program's text goes: standard output or error, or a string.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view text) = 0;
};

// The whole program after its arguments have been read: runs the command
// that `arguments` (those after the program name, UTF-8) give, on
// `fileSystem`, printing to `out` and `err`. Returns the exit status: 0 done;
// 1 the file could not be read, checked or patched; 2 a usage error.
int runProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem, TextOutput& out, TextOutput& err);

// Reports a command line that does not fit the usage; returns its exit status.
int reportUsageError(const UsageError& error, TextOutput& err);

} // namespace quelltide::cli
