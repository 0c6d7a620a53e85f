#include "cli/program.h"

#include <map>

#include "cli/inspection.h"
#include "cli/patching.h"
#include "cli/preset.h"
#include "cli/texts/failure_texts.h"
#include "cli/texts/map_texts.h"
#include "cli/texts/output.h"
#include "cli/texts/preset_texts.h"
#include "cli/texts/refusal_texts.h"
#include "cli/texts/safe_text.h"
#include "cli/texts/usage_texts.h"
#include "cli/texts/verdict_texts.h"
#include "cli/verdict.h"
#include "core/executable/failures.h"
#include "core/executable/field_table.h"

namespace quelltide::cli {

namespace {

// Each problem on a line of its own, naming `path`, then `conclusion` if given.
void printProblems(TextOutput& err, const std::string& path, const std::vector<std::string>& problems,
                   std::string_view conclusion = {}) {
    for (const std::string& problem : problems)
        err.write(texts::failureLine(path, problem));
    if (!conclusion.empty()) err.write(texts::failureLine(path, conclusion));
}

texts::Listing listingOf(const CommandLine& command) {
    return command.all ? texts::Listing::Every : texts::Listing::Grouped;
}

// The first line of what show --ini prints: where the preset comes from.
std::string presetComment(const ExecutableFields& read) {
    return "from " + texts::shownSafely(read.path) + ", " + std::string(read.build->name) +
           ", by quelltide-cli " QUELLTIDE_VERSION;
}

// What makes check fail: a build or code that set would refuse, a pool too
// small for the map, or data that crashes the game whatever the limits.
std::vector<std::string> checkProblems(const Inspection& inspection) {
    std::vector<std::string> problems = gameProblems(inspection, [](const Field&) { return true; });
    if (inspection.map) {
        const MapDataReport& report = inspection.map->report;
        for (const PoolFit& pool : inspection.map->pools)
            if (!pool.fits()) problems.push_back(texts::belowWhatTheMapPlaces(pool));
        if (report.crashCount() > 0) problems.push_back(texts::crashesFound(report.crashCount()));
        if (!report.allRead()) problems.push_back(texts::notAllRead(report.uncheckedCount()));
    }
    return problems;
}

class Runner {
public:
    // `written` receives the fields the command wrote, in field order: what a
    // failure to write its output afterwards must not leave unsaid.
    Runner(FileSystem& fileSystem, TextInput& in, TextOutput& out, TextOutput& err, std::vector<int>& written)
        : fileSystem_(fileSystem), in_(in), out_(out), err_(err), written_(written) {}

    // The exit status of a command that ran to its end: 0, or 1 when check found a problem.
    int run(const CommandLine& command) {
        switch (command.action) {
        case Action::Help: out_.write(texts::kUsage); break;
        case Action::Version: out_.write("quelltide-cli " QUELLTIDE_VERSION "\n"); break;
        case Action::Defaults: out_.write(command.json ? texts::defaultsJson() : texts::defaultsText()); break;
        case Action::Show: {
            const ExecutableFields read = readFields(fileSystem_, command.path);
            out_.write(command.json  ? texts::showJson(read.values)
                       : command.ini ? presetText(read.values, presetComment(read))
                                     : texts::showText(read.values));
            break;
        }
        case Action::Check: {
            const Inspection inspection = checkExecutable(fileSystem_, command.path);
            out_.write(command.json ? texts::checkJson(inspection) : texts::checkText(inspection, listingOf(command)));
            const int status = reportCheckProblems(command, inspection);
            // Last, after the lines of standard error, so that it is the last line a terminal shows.
            if (!command.json)
                out_.write(texts::shownSafely(texts::verdictLine(checkVerdict(inspection), inspection)) + '\n');
            return status;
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
        // Every line of the preset is read before the file is even looked for.
        case Action::Apply: write(command, readPreset(presetOf(command))); break;
        case Action::Fit: fit(command); break;
        }
        return 0;
    }

private:
    // What makes check fail, and what the data holds that the game reads
    // otherwise than it looks, on standard error; the exit status.
    int reportCheckProblems(const CommandLine& command, const Inspection& inspection) {
        // Where no layout is known there is no field to check: only the size and the header are shown.
        if (!inspection.layout) {
            err_.write(texts::failureLine(command.path,
                                          texts::unsupportedSize(inspection.size, texts::kNoFieldCheckedEnding)));
            return 1;
        }
        const std::vector<std::string> problems = checkProblems(inspection);
        printProblems(err_, command.path, problems);
        // What the data files hold that the game cannot read is said, but is no failure of the executable.
        if (inspection.map && inspection.map->report.holdsDataFiles) printDataProblems(command, *inspection.map);
        return problems.empty() ? 0 : 1;
    }

    void write(const CommandLine& command, const std::map<int, std::string>& texts) {
        const WriteChoices choices{command.force, command.dryRun, listingOf(command)};
        printOverridden(command.path, writeFields(fileSystem_, command.path, texts, choices));
        if (!command.dryRun)
            for (const auto& entry : texts)
                written_.push_back(entry.first);
    }

    // The hazards, which refuse nothing, on standard error as soon as the map
    // is read; each limit raised on standard output once written.
    void fit(const CommandLine& command) {
        const auto tellHazards = [&](const MapCheck& map) {
            for (const std::string& hazard : texts::loadEventLines(map, false, listingOf(command)))
                err_.write(texts::failureLine(command.path, hazard));
        };
        const Fitting fitting = fitPools(fileSystem_, command.path, command.margin,
                                         {command.force, command.dryRun, listingOf(command)}, tellHazards);
        if (!command.dryRun)
            for (const Raise& raise : fitting.raises)
                written_.push_back(raise.field->number);
        for (const Raise& raise : fitting.raises)
            out_.write(texts::raiseLine(raise, command.margin) + '\n');
        if (fitting.raises.empty()) out_.write(std::string(texts::kNothingToRaise) + '\n');
        printOverridden(command.path, fitting.overridden);
    }

    // What --force wrote over, each naming the file as every problem does.
    void printOverridden(const std::string& path, const std::vector<std::string>& overridden) {
        if (overridden.empty()) return;
        for (const std::string& problem : overridden)
            err_.write(texts::failureLine(path, problem));
        err_.write(texts::failureLine(path, texts::kWrittenAnyway));
    }

    void printDataProblems(const CommandLine& command, const MapCheck& map) {
        for (const std::string& line : texts::dataProblemLines(map, listingOf(command)))
            err_.write(texts::failureLine(command.path, line));
    }

    // The text of the preset that apply names, from its file or standard input.
    std::string presetOf(const CommandLine& command) {
        std::string text;
        try {
            text = command.preset == kStandardInput ? in_.read(kPresetSizeLimit + 1)
                                                    : readPresetFile(fileSystem_, command.preset, kPresetSizeLimit + 1);
        } catch (const std::exception& failure) {
            throw PresetError(0, texts::failureText(failure, false));
        }
        if (text.size() > kPresetSizeLimit) throw PresetError(0, std::string(texts::kPresetTooLarge));
        return text;
    }

    FileSystem& fileSystem_;
    TextInput& in_;
    TextOutput& out_;
    TextOutput& err_;
    std::vector<int>& written_;
};

// How a failure line names a preset, and the line of it that failed.
std::string presetLabel(const std::string& preset, int line) {
    const std::string name = preset == kStandardInput ? std::string(texts::kStandardInputName) : preset;
    return line == 0 ? name : name + ":" + std::to_string(line);
}

} // namespace

int reportUsageError(const UsageError& error, TextOutput& err) {
    err.write(texts::failureLine({}, error.what()) + '\n' + std::string(texts::kUsage));
    return 2;
}

int runProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem, TextInput& in, TextOutput& out,
               TextOutput& err) {
    CommandLine command;
    try {
        command = parseArguments(arguments);
    } catch (const UsageError& error) {
        return reportUsageError(error, err);
    }
    // Every failure from here on concerns the file that PATH names.
    const std::string& path = command.path;
    int status = 1;
    std::vector<int> written;
    try {
        status = Runner(fileSystem, in, out, err, written).run(command);
    } catch (const PresetError& error) {
        err.write(texts::failureLine(presetLabel(command.preset, error.line()), error.what()));
    } catch (const WriteRefused& refused) {
        printProblems(err, path, refused.problems(), texts::kNothingWritten);
    } catch (const std::exception& failure) {
        err.write(texts::failureLine(path, texts::failureText(failure, command.writes)));
    }
    // A dry run says what the command would, then that it wrote nothing, whichever way it ended.
    if (command.dryRun) err.write(texts::failureLine({}, texts::kDryRunWroteNothing));
    // A command whose output did not all arrive has failed, whatever it did; and says what it wrote.
    if (const auto failure = out.finish()) {
        std::string text = std::string(texts::kCannotWriteOutput) + *failure;
        if (!written.empty()) text += "; " + texts::fieldList("written", written);
        err.write(texts::failureLine(path, text));
        if (status == 0) status = 1;
    }
    return status;
}

} // namespace quelltide::cli
