// quelltide-cli: reads and sets the patch fields of gta3.exe from a script.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

#include "arguments.h"
#include "console.h"
#include "core/errors.h"
#include "output.h"
#include "patching.h"
#include "texts.h"

namespace quelltide::cli {
namespace {

// Standard output as the commands write it. A file or pipe takes it through a
// buffer, so a failure (a full disk, a reader gone) may show only when the
// buffer is flushed: the first one is kept, with its errno value, until the
// end of the run decides the exit status.
class StandardOutput {
public:
    void write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) keepFailure();
    }

    // Flushes what is buffered; the errno value of the first failure, or 0
    // when everything arrived.
    int finish() {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) keepFailure();
        return failure_;
    }

private:
    void keepFailure() {
        if (failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    }

    int failure_ = 0;
};

void printError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Each problem on a line of its own, then `conclusion` if given.
void printProblems(const std::vector<std::string>& problems, std::string_view conclusion = {}) {
    for (const std::string& problem : problems)
        printError(std::string(texts::kProgramPrefix) + problem + '\n');
    if (!conclusion.empty()) printError(std::string(texts::kProgramPrefix) + std::string(conclusion) + '\n');
}

void writeFieldsReporting(const Command& command, const std::map<int, std::string>& texts) {
    const auto overridden = writeFields(platformFileSystem(), command.path, texts, command.force);
    if (!overridden.empty()) printProblems(overridden, texts::kWrittenAnyway);
}

// The exit status of a command that ran to its end: 0, or 1 when check found a problem.
int runCommand(const Command& command, StandardOutput& out) {
    switch (command.action) {
    case Action::Help: out.write(kUsage); break;
    case Action::Version: out.write("quelltide-cli " QUELLTIDE_VERSION "\n"); break;
    case Action::Defaults: out.write(command.json ? defaultsJson() : defaultsText()); break;
    case Action::Show: {
        const auto values = readFields(platformFileSystem(), command.path);
        out.write(command.json ? showJson(values) : showText(values));
        break;
    }
    case Action::Check: {
        const Inspection inspection = checkExecutable(platformFileSystem(), command.path);
        out.write(command.json ? checkJson(inspection) : checkText(inspection));
        // Where no layout is known the one thing to say is what show says.
        if (!inspection.layout) throw UnsupportedSizeError(inspection.size);
        const auto problems = gameProblems(inspection, [](const Field&) { return true; });
        printProblems(problems);
        return problems.empty() ? 0 : 1;
    }
    case Action::Set: {
        // Every text is converted before the file is even looked for.
        std::map<int, std::string> texts;
        for (const Assignment& assignment : command.assignments)
            texts[assignment.field] =
                fieldTextFromArgument(fieldByNumber(assignment.field), assignment.text, command.hex);
        writeFieldsReporting(command, texts);
        break;
    }
    case Action::Reset: writeFieldsReporting(command, defaultTexts(command.groups)); break;
    }
    return 0;
}

// Exit statuses: 0 done; 1 the file could not be read, checked or patched; 2 a usage error.
int runAndReport(int argc, char** argv, StandardOutput& out) {
    try {
        return runCommand(parseArguments(utf8Arguments(argc, argv)), out);
    } catch (const UsageError& error) {
        printError(std::string(texts::kProgramPrefix) + error.what() + "\n\n" + std::string(kUsage));
        return 2;
    } catch (const WriteRefused& refused) {
        printProblems(refused.problems(), texts::kNothingWritten);
    } catch (const UnsupportedSizeError&) {
        printError(std::string(texts::kUnsupportedSize) + '\n');
    } catch (const Error& error) {
        printError(texts::failureLine(error.what()) + '\n');
    } catch (const std::exception& error) {
        printError(std::string(texts::kProgramPrefix) + error.what() + '\n');
    }
    return 1;
}

// A command whose output did not all arrive has failed, whatever it did.
int run(int argc, char** argv) {
    StandardOutput out;
    int status = runAndReport(argc, argv, out);
    if (const int failure = out.finish()) {
        printError(std::string(texts::kProgramPrefix) +
                   "cannot write the output: " + std::string(std::strerror(failure)) + '\n');
        if (status == 0) status = 1;
    }
    return status;
}

} // namespace
} // namespace quelltide::cli

int main(int argc, char** argv) {
    quelltide::cli::letWritesToClosedPipesFail();
    const quelltide::cli::Utf8Console console;
    return quelltide::cli::run(argc, argv);
}
