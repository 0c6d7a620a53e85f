#pragma once

#include <cstddef>
#include <optional>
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
    // Once the program has written everything: the system's words for why
    // some of it did not arrive, if any did not.
    virtual std::optional<std::string> finish() { return std::nullopt; }
};

// The whole program after its arguments have been read: runs the command
// that `arguments` (those after the program name, UTF-8) give, on
// `fileSystem`, reading a preset from `in` when asked to and printing to
// `out` and `err`, and finishing `out`. Returns the exit status: 0 done; 1 the
// file could not be read, checked or patched, a preset could not be read, or
// the output did not all arrive; 2 a usage error.
int runProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem, TextInput& in, TextOutput& out,
               TextOutput& err);

// Reports a command line that does not fit the usage; returns its exit status.
int reportUsageError(const UsageError& error, TextOutput& err);

} // namespace quelltide::cli
