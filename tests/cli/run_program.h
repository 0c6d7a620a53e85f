#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quelltide::testing {

// What a run of quelltide-cli printed and how it ended.
struct ProgramRun {
    int exitCode = -1;
    std::string out; // line ends as LF on every platform
    std::string err;

    bool operator==(const ProgramRun& other) const {
        return exitCode == other.exitCode && out == other.out && err == other.err;
    }
};

inline void PrintTo(const ProgramRun& run, std::ostream* out) {
    *out << "exit " << run.exitCode << ", stdout \"" << run.out << "\", stderr \"" << run.err << "\"";
}

enum class Rights {
    Own,
    // Unable to write a file that is marked read-only: root gives up its
    // rights for the run on POSIX (files it reads must be open to all); on
    // Windows the run keeps the user's own.
    NoWriteToReadOnly,
};

// How a run is set up beyond its arguments.
struct RunSetup {
    Rights rights = Rights::Own;
    std::string input; // standard input
    // The folder the run starts in (UTF-8); empty: this program's.
    std::string workingFolder;
#ifdef _WIN32
    // Standard output goes to a pipe whose reader has gone.
    bool outputToAPipeNobodyReads = false;
#else
    // Standard output goes there (such as /dev/full) rather than to the
    // `out` of the run, which stays empty.
    std::string outputPath;
    // No file of the run may grow past it (RLIMIT_FSIZE).
    std::optional<std::uint64_t> fileSizeLimit;
#endif
};

// A run unable to write a file that is marked read-only.
inline RunSetup unableToWriteReadOnly() {
    RunSetup setup;
    setup.rights = Rights::NoWriteToReadOnly;
    return setup;
}

// Runs the quelltide-cli that the build puts beside this test program with
// these UTF-8 arguments, and waits for it to end.
ProgramRun runCli(const std::vector<std::string>& arguments, const RunSetup& setup = {});

#ifdef _WIN32
// The same with arguments as the UTF-16 that Windows passes, which may hold
// what no UTF-8 text can (an unpaired surrogate).
ProgramRun runCliWithWideArguments(const std::vector<std::wstring>& arguments, const RunSetup& setup = {});
#endif

// Whether a run with Rights::NoWriteToReadOnly is refused writing this
// read-only file; not so under Wine as root, which may write anything, so
// such cases run as another user there (see tests/wine/run_unprivileged.sh).
bool readOnlyIsEnforced(const std::filesystem::path& readOnlyFile);

} // namespace quelltide::testing
