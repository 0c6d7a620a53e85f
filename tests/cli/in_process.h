#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/program.h"
#include "core/platform/file_system.h"

namespace quelltide::testing {

// The whole program run in this process, its standard streams in memory.

class StringInput final : public cli::TextInput {
public:
    explicit StringInput(std::string text = {}) : text_(std::move(text)) {}
    std::string read(std::size_t most) override { return text_.substr(0, most); }

private:
    std::string text_;
};

class StringOutput final : public cli::TextOutput {
public:
    std::string text;
    void write(std::string_view more) override { text += more; }
};

// How a run ended and what it printed.
struct InProcessRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the program on `fileSystem` with these arguments and `input` on its standard input.
inline InProcessRun runInProcess(FileSystem& fileSystem, const std::vector<std::string>& arguments,
                                 const std::string& input = {}) {
    StringInput in(input);
    StringOutput out, err;
    const int status = cli::runProgram(arguments, fileSystem, in, out, err);
    return {status, out.text, err.text};
}

} // namespace quelltide::testing
