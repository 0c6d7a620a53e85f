#include "program.h"

#include <map>

#include "core/errors.h"
#include "core/field_table.h"
#include "output.h"
#include "patching.h"
#include "texts.h"

namespace quelltide::cli {

namespace {

// Each problem on a line of its own, naming `path`, then `conclusion` if given.
void printProblems(TextOutput& err, const std::string& path, const std::vector<std::string>& problems,
                   std::string_view conclusion = {}) {
    for (const std::string& problem : problems)
        err.write(texts::failureLine(path, problem));
    if (!conclusion.empty()) err.write(texts::failureLine(path, conclusion));
}

class Runner {
public:
    Runner(FileSystem& fileSystem, TextOutput& out, TextOutput& err) : fileSystem_(fileSystem), out_(out), err_(err) {}

    // The exit status of a command that ran to its end: 0, or 1 when check found a problem.
    int run(const CommandLine& command) {
        switch (command.action) {
        case Action::Help: out_.write(texts::kUsage); break;
        case Action::Version: out_.write("quelltide-cli " QUELLTIDE_VERSION "\n"); break;
        case Action::Defaults: out_.write(command.json ? defaultsJson() : defaultsText()); break;
        case Action::Show: {
            const auto values = readFields(fileSystem_, command.path);
            out_.write(command.json ? showJson(values) : showText(values));
            break;
        }
        case Action::Check: {
            const Inspection inspection = checkExecutable(fileSystem_, command.path);
            out_.write(command.json ? checkJson(inspection) : checkText(inspection));
            // Where no layout is known the one thing to say is what show says.
            if (!inspection.layout) throw UnsupportedSizeError(inspection.size);
            const auto problems = gameProblems(inspection, [](const Field&) { return true; });
            printProblems(err_, command.path, problems);
            return problems.empty() ? 0 : 1;
        }
        case Action::Set: {
            // Every text is converted before the file is even looked for.
            std::map<int, std::string> texts;
            for (const Assignment& assignment : command.assignments)
                texts[assignment.field] =
                    fieldTextFromArgument(fieldByNumber(assignment.field), assignment.text, command.hex);
            write(command, texts);
            break;
        }
        case Action::Reset: write(command, defaultTexts(command.groups)); break;
        }
        return 0;
    }

private:
    // What --force wrote over goes on standard error without a path: the command succeeded.
    void write(const CommandLine& command, const std::map<int, std::string>& texts) {
        const auto overridden = writeFields(fileSystem_, command.path, texts, command.force);
        if (overridden.empty()) return;
        for (const std::string& problem : overridden)
            err_.write(texts::failureLine({}, problem));
        err_.write(texts::failureLine({}, texts::kWrittenAnyway));
    }

    FileSystem& fileSystem_;
    TextOutput& out_;
    TextOutput& err_;
};

} // namespace

int reportUsageError(const UsageError& error, TextOutput& err) {
    err.write(texts::failureLine({}, error.what()) + '\n' + std::string(texts::kUsage));
    return 2;
}

int runProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem, TextOutput& out, TextOutput& err) {
    CommandLine command;
    try {
        command = parseArguments(arguments);
    } catch (const UsageError& error) {
        return reportUsageError(error, err);
    }
    // Every failure from here on concerns the file that PATH names.
    const std::string& path = command.path;
    try {
        return Runner(fileSystem, out, err).run(command);
    } catch (const WriteRefused& refused) {
        printProblems(err, path, refused.problems(), texts::kNothingWritten);
    } catch (const std::exception& failure) {
        err.write(texts::failureLine(path, texts::failureText(failure, command.writes())));
    }
    return 1;
}

} // namespace quelltide::cli
