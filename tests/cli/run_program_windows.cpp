/*
 * Runs the command-line program as a child process with its streams tied to files in a temporary
 * folder, then returns the exit code and the texts. The narrow form converts its arguments to
 * UTF-16 and hands over to the wide form, which does all the work.
 */
#include "tests/cli/run_program.h"

#include <windows.h>

#include "core/platform/win32/module_path.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"
#include "driving/child_process.h"
#include "tests/support/game_file.h"
#include "tests/support/temp_folder.h"

namespace quelltide::testing {

namespace {

// The output as text, with CR LF line ends turned into LF.
std::string textOf(const std::filesystem::path& path) {
    const Bytes bytes = readFile(path).bytes();
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR goes only when an LF follows directly; the bounds check keeps a CR that is the last
        // byte. So "a\r\nb\r" becomes "a\nb\r".
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += static_cast<char>(bytes[i]);
    }
    return text;
}

} // namespace

// Takes UTF-16 as it is, so a text with no UTF-8 form, such as a lone surrogate, can be passed
// too.
ProgramRun runCliWithWideArguments(const std::vector<std::wstring>& wideArguments, const RunSetup& setup) {
    const std::wstring program = win32::folderOf(win32::modulePath()) + L"" QUELLTIDE_CLI_FILE_NAME;
    const TempFolder files;
    const std::filesystem::path in = files.path() / "in";
    const std::filesystem::path out = files.path() / "out";
    writeFile(in, Bytes(setup.input.begin(), setup.input.end()));
    ProgramRun run;
    {
        // The inner scope ends the child object before its output files are read. An empty output
        // name goes with the pipe case, where no file is there to read and run.out stays empty.
        const driving::ChildProcess child(program, wideArguments,
                                          driving::StandardFiles{setup.outputToAPipeNobodyReads ? L"" : out.wstring(),
                                                                 (files.path() / "err").wstring(), in.wstring(),
                                                                 win32::toUtf16(setup.workingFolder)});
        run.exitCode = static_cast<int>(*child.waitForExit(std::chrono::milliseconds(INFINITE)));
    }
    if (!setup.outputToAPipeNobodyReads) run.out = textOf(out);
    run.err = textOf(files.path() / "err");
    return run;
}

ProgramRun runCli(const std::vector<std::string>& arguments, const RunSetup& setup) {
    std::vector<std::wstring> wideArguments;
    for (const std::string& argument : arguments)
        wideArguments.push_back(win32::toUtf16(argument));
    return runCliWithWideArguments(wideArguments, setup);
}

bool readOnlyIsEnforced(const std::filesystem::path& readOnlyFile) {
    // OPEN_EXISTING leaves the content alone and creates nothing. Whatever makes the open fail
    // counts as enforced, so the file must exist and not be held by another program.
    const win32::KernelHandle probe(
        CreateFileW(readOnlyFile.wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return !probe;
}

} // namespace quelltide::testing
