#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "core/platform/file_system.h"

namespace quelltide::cli {

// Where the program's text comes from: standard input, or a string.
class TextInput {
public:
    virtual ~TextInput() = default;
    // All there is, up to `most` bytes. Throws Error when it cannot be read.
    virtual std::string read(std::size_t most) = 0;
};

// Where the program's text goes: standard output or error, or a string.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view text) = 0;
};

// The whole program after its arguments have been read: runs the command
// that `arguments` (those after the program name, UTF-8) give, on
// `fileSystem`, reading a preset from `in` when asked to and printing to
// `out` and `err`. Returns the exit status: 0 done; 1 the file could not be
// read, checked or patched, or a preset could not be read; 2 a usage error.
int runProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem, TextInput& in, TextOutput& out,
               TextOutput& err);

// Reports a command line that does not fit the usage; returns its exit status.
int reportUsageError(const UsageError& error, TextOutput& err);

} // namespace quelltide::cli
