#pragma once

#include <string>
#include <vector>

namespace quelltide::cli {

// The arguments that follow the program name, as UTF-8 whatever the
// platform's own form of the command line. Throws UsageError for one that has
// no UTF-8 form.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// A write to a pipe whose reader has gone, or past the largest file this
// process may make, fails with its error rather than end the program on the
// spot, so that the program can report it and what it had written.
void letFailedWritesReturnErrors();

// Forgets the error of any earlier call, so that lastFailureWords speaks of
// the read or write of a standard stream that follows.
void forgetLastFailure();
// The system's words for why the last read or write of a standard stream
// failed; call it right after the failure, before another call can change
// what it reads.
std::string lastFailureWords();

// Standard input gives its bytes as they are, line ends included.
void readStandardInputAsBytes();

// While it lives, a console that this program writes to shows the UTF-8 it
// is given; the console's own setting comes back afterwards.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    [[maybe_unused]] unsigned int previousCodePage_ = 0; // 0: nothing to put back (Windows only)
};

} // namespace quelltide::cli
