/*
 * Runs the command-line program as a child process with its standard streams tied to files, and
 * returns its exit code with the text it wrote. Arguments and paths are built before the fork, so
 * the child only has to redirect, give up rights, change folder, set limits and execute. The
 * parent waits for the child before it reads the output files.
 */
#include "tests/cli/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "tests/support/game_file.h"
#include "tests/support/temp_folder.h"

namespace quelltide::testing {

namespace {

// The account that owns nothing here; the test files are readable by all.
constexpr uid_t kNobody = 65534;

std::string contentOf(const std::filesystem::path& path) {
    const Bytes bytes = readFile(path).bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

ProgramRun runCli(const std::vector<std::string>& arguments, const RunSetup& setup) {
    const TempFolder outputs;
    // Root passes over permission bits, so a read-only file would not refuse its writes. Other
    // users have nothing to drop.
    const bool dropRights = setup.rights == Rights::NoWriteToReadOnly && ::geteuid() == 0;
    std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / QUELLTIDE_CLI_FILE_NAME).string();
    if (dropRights) {
        // The build tree may be closed to other users: run a copy that anybody may run.
        using std::filesystem::perms;
        std::filesystem::copy_file(program, outputs.path() / QUELLTIDE_CLI_FILE_NAME);
        program = outputs.file(QUELLTIDE_CLI_FILE_NAME);
        std::filesystem::permissions(program, perms::owner_all | perms::group_read | perms::group_exec |
                                                  perms::others_read | perms::others_exec);
        // Without the right to pass through the folder, the child could not reach the copy once it
        // is no longer root.
        std::filesystem::permissions(outputs.path(), perms::others_exec, std::filesystem::perm_options::add);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end by this null. The pointers borrow from program and arguments, so neither
    // may change from here on.
    argv.push_back(nullptr);

    const std::string inPath = outputs.file("in");
    writeFile(inPath, Bytes(setup.input.begin(), setup.input.end()));
    const std::string outPath = setup.outputPath.empty() ? outputs.file("out") : setup.outputPath;
    const std::string errPath = outputs.file("err");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // Exit code 126 means the setup failed, 127 that the program could not be started. _exit keeps
    // the child from running the exit handlers and flushing the buffers it inherited.
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        // The streams are already open, with the old rights. The group goes first, because after
        // setuid the process may no longer change it.
        if (dropRights && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
        if (!setup.workingFolder.empty() && ::chdir(setup.workingFolder.c_str()) != 0) ::_exit(126);
        // The limit also counts for the redirected output files, and the hard limit keeps the
        // program from raising it again.
        if (setup.fileSizeLimit) {
            const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A signal death shows as 128 + its number, as a shell shows it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            setup.outputPath.empty() ? contentOf(outPath) : "", contentOf(errPath)};
}

// No probe is needed: ordinary users are bound by the permission bits, and runCli drops root when
// the setup asks for it.
bool readOnlyIsEnforced(const std::filesystem::path&) {
    return true;
}

} // namespace quelltide::testing
