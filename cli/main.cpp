// quelltide-cli: reads and sets the patch fields of gta3.exe from a script.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "cli/program.h"
#include "cli/texts/failure_texts.h"
#include "core/platform/errors.h"

namespace quelltide::cli {
namespace {

// Standard output as the commands write it. A file or pipe takes it through a
// buffer, so a failure (a full disk, a reader gone) may show only when the
// buffer is flushed: the first one is kept, in the system's words, until the
// end of the run decides the exit status.
class StandardOutput final : public TextOutput {
public:
    void write(std::string_view text) override {
        forgetLastFailure();
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) keepFailure();
    }

    // Flushes what is buffered; the system's words for the first failure, or
    // none when everything arrived.
    std::optional<std::string> finish() override {
        forgetLastFailure();
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) keepFailure();
        return failure_;
    }

private:
    void keepFailure() {
        if (!failure_) failure_ = lastFailureWords();
    }

    std::optional<std::string> failure_;
};

class StandardInput final : public TextInput {
public:
    std::string read(std::size_t most) override {
        readStandardInputAsBytes();
        std::string text(most, '\0');
        forgetLastFailure();
        text.resize(std::fread(text.data(), 1, most, stdin));
        if (std::ferror(stdin)) throw Error(std::string(texts::kCannotReadInput) + lastFailureWords());
        return text;
    }
};

class StandardError final : public TextOutput {
public:
    void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

int run(int argc, char** argv) {
    StandardInput in;
    StandardOutput out;
    StandardError err;
    std::vector<std::string> arguments;
    try {
        arguments = utf8Arguments(argc, argv);
    } catch (const UsageError& error) {
        return reportUsageError(error, err);
    }
    return runProgram(arguments, platformFileSystem(), in, out, err);
}

} // namespace
} // namespace quelltide::cli

int main(int argc, char** argv) {
    quelltide::cli::letFailedWritesReturnErrors();
    const quelltide::cli::Utf8Console console;
    return quelltide::cli::run(argc, argv);
}
