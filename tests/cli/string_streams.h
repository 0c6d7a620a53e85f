/*
 * Replaces the console streams with strings in memory: input is fixed at construction, output
 * gathers in a public string.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "cli/program.h"

namespace quelltide::testing {

// Standard input and output of the program, in memory.

class StringInput final : public cli::TextInput {
public:
    explicit StringInput(std::string text = {}) : text_(std::move(text)) {}
    // Nothing is consumed: a second read starts at the first character again.
    std::string read(std::size_t most) override { return text_.substr(0, most); }

private:
    std::string text_;
};

class StringOutput final : public cli::TextOutput {
public:
    std::string text;
    void write(std::string_view more) override { text += more; }
};

} // namespace quelltide::testing
