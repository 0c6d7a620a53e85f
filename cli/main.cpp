// quelltide-cli: reads and sets the patch fields of gta3.exe from a script.

#include <iostream>
#include <map>

#include "arguments.h"
#include "console.h"
#include "output.h"
#include "patching.h"

namespace quelltide::cli {
namespace {

void runCommand(const Command& command) {
    switch (command.action) {
    case Action::Help: std::cout << kUsage; return;
    case Action::Version: std::cout << "quelltide-cli " << QUELLTIDE_VERSION << '\n'; return;
    case Action::Defaults: std::cout << (command.json ? defaultsJson() : defaultsText()); return;
    case Action::Show: {
        const auto values = readFields(executablePath(command.path));
        std::cout << (command.json ? showJson(values) : showText(values));
        return;
    }
    case Action::Set: {
        // Every text is converted before the file is even looked for.
        std::map<int, std::string> texts;
        for (const Assignment& assignment : command.assignments)
            texts[assignment.field] =
                fieldTextFromArgument(fieldByNumber(assignment.field), assignment.text, command.hex);
        writeFields(executablePath(command.path), texts);
        return;
    }
    case Action::Reset: writeFields(executablePath(command.path), defaultTexts(command.groups)); return;
    }
}

// Exit statuses: 0 done, 1 the file could not be read or patched, 2 a usage error.
int run(const std::vector<std::string>& arguments) {
    try {
        runCommand(parseArguments(arguments));
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "quelltide-cli: " << error.what() << "\n\n" << kUsage;
        return 2;
    } catch (const WindowMessageError& error) {
        std::cerr << error.what() << '\n';
    } catch (const Error& error) {
        std::cerr << errorBoxText(error.what()) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "quelltide-cli: " << error.what() << '\n';
    }
    return 1;
}

} // namespace
} // namespace quelltide::cli

int main(int argc, char** argv) {
    const quelltide::cli::Utf8Console console;
    return quelltide::cli::run(quelltide::cli::utf8Arguments(argc, argv));
}
