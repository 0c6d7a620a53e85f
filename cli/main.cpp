// quelltide-cli: reads and sets the patch fields of gta3.exe from a script.

#include <cstdio>
#include <map>
#include <string_view>

#include "arguments.h"
#include "console.h"
#include "output.h"
#include "patching.h"

namespace quelltide::cli {
namespace {

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void runCommand(const Command& command) {
    switch (command.action) {
    case Action::Help: print(stdout, kUsage); return;
    case Action::Version: print(stdout, "quelltide-cli " QUELLTIDE_VERSION "\n"); return;
    case Action::Defaults: print(stdout, command.json ? defaultsJson() : defaultsText()); return;
    case Action::Show: {
        const auto values = readFields(platformFileSystem(), command.path);
        print(stdout, command.json ? showJson(values) : showText(values));
        return;
    }
    case Action::Set: {
        // Every text is converted before the file is even looked for.
        std::map<int, std::string> texts;
        for (const Assignment& assignment : command.assignments)
            texts[assignment.field] =
                fieldTextFromArgument(fieldByNumber(assignment.field), assignment.text, command.hex);
        writeFields(platformFileSystem(), command.path, texts);
        return;
    }
    case Action::Reset: writeFields(platformFileSystem(), command.path, defaultTexts(command.groups)); return;
    }
}

// Exit statuses: 0 done, 1 the file could not be read or patched, 2 a usage error.
int run(const std::vector<std::string>& arguments) {
    try {
        runCommand(parseArguments(arguments));
        return 0;
    } catch (const UsageError& error) {
        print(stderr, "quelltide-cli: " + std::string(error.what()) + "\n\n" + std::string(kUsage));
        return 2;
    } catch (const WindowMessageError& error) {
        print(stderr, std::string(error.what()) + '\n');
    } catch (const Error& error) {
        print(stderr, errorBoxText(error.what()) + '\n');
    } catch (const std::exception& error) {
        print(stderr, "quelltide-cli: " + std::string(error.what()) + '\n');
    }
    return 1;
}

} // namespace
} // namespace quelltide::cli

int main(int argc, char** argv) {
    const quelltide::cli::Utf8Console console;
    return quelltide::cli::run(quelltide::cli::utf8Arguments(argc, argv));
}
