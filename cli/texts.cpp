#include "texts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/conversions.h"
#include "core/texts.h"
#include "core/windows1251.h"
#include "output.h"

namespace quelltide::cli::texts {

const std::string_view kUsage = R"(Usage:
  quelltide-cli show [--json] PATH
  quelltide-cli check [--json] PATH
  quelltide-cli set [--hex] [--force] PATH N=TEXT [N=TEXT ...]
  quelltide-cli reset [--force] PATH limits|names|all
  quelltide-cli defaults [--json]
  quelltide-cli --help | --version

PATH is gta3.exe itself or the folder that holds it. N is a field number from
1 to 38 (see "defaults"); TEXT is the field's new text, or with --hex the
text's bytes in hexadecimal. Nothing is written unless every TEXT is accepted.

set and reset also refuse, writing nothing, an executable that is not a known
build of the game or whose code around a field to be written is not as
expected, and a value that the game cannot take; --force writes anyway, as
the window's Save does. check shows what they check.

Exit status: 0 done; 1 the file could not be read, checked or patched, or
check found a problem; 2 a usage error.
)";

namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The length of the valid UTF-8 sequence at the start of `text`, with its
// code point, or 0 when the first byte starts none.
std::size_t utf8SequenceLength(std::string_view text, char32_t& codePoint) {
    std::size_t length = 0;
    const auto decoded = nextUtf8(text, length);
    if (!decoded) return 0;
    codePoint = *decoded;
    return length;
}

bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += escape;
    }
}

} // namespace

std::string takesNothingAfter(std::string_view option) {
    return std::string(option) + " takes nothing after it";
}

std::string unknownCommand(std::string_view name) {
    return "unknown command " + quoted(name);
}

std::string noSuchOption(std::string_view command, std::string_view option) {
    return std::string(command) + " has no option " + std::string(option);
}

std::string wrongNumberOfArguments(std::string_view command) {
    return "wrong number of arguments for " + std::string(command);
}

std::string notAnAssignment(std::string_view operand) {
    return quoted(operand) + " is not N=TEXT with a field number N from 1 to " + std::to_string(kFieldCount);
}

std::string givenMoreThanOnce(int field) {
    return "field " + std::to_string(field) + " is given more than once";
}

std::string notAResetGroup(std::string_view word) {
    return "reset takes limits, names or all, not " + quoted(word);
}

std::string argumentWithoutUtf8Form(int index) {
    return "argument " + std::to_string(index) + " holds a UTF-16 surrogate without its pair";
}

std::string notValidUtf8(std::string_view argument) {
    return quoted(argument) + " is not valid UTF-8";
}

std::string notInWindows1251(std::string_view argument) {
    return quoted(argument) + " holds a character that Windows-1251 does not have";
}

std::string notHexBytes(std::string_view hex) {
    return quoted(hex) + " is not a text's bytes in hexadecimal";
}

std::string holdsZeroByte(std::string_view hex) {
    return quoted(hex) + " holds a zero byte";
}

std::string severalExecutables(std::string_view name) {
    return "holds several files named " + std::string(name) + ": name one";
}

std::string writeProgress(const std::vector<int>& written, const std::vector<int>& unwritten) {
    const auto fields = [](const std::vector<int>& numbers) {
        if (numbers.empty()) return std::string("none");
        std::string text = numbers.size() == 1 ? "field " : "fields ";
        for (std::size_t i = 0; i < numbers.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
        return text;
    };
    return "written: " + fields(written) + "; not written: " + fields(unwritten);
}

std::string failureLine(std::string_view path, std::string_view message) {
    std::string line(kProgramPrefix);
    if (!path.empty()) line += shownSafely(path) + ": ";
    return line + shownSafely(message) + '\n';
}

std::string shownSafely(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8SequenceLength(text, codePoint);
        if (length == 0) {
            appendEscaped(out, text.substr(0, 1));
            text.remove_prefix(1);
            continue;
        }
        if (isControl(codePoint))
            appendEscaped(out, text.substr(0, length));
        else
            out += text.substr(0, length);
        text.remove_prefix(length);
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8SequenceLength(text, codePoint);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

bool heldByAnotherProgram(const IoError& error) {
    // A Windows error number stands in a message made from the code alone; a
    // POSIX errno value that has no code of the table, in one with its words.
    const bool windowsNumber = error.what() == IoError::messageFor(error.code());
    constexpr int kLockViolation = 33;
    if (windowsNumber) return error.code() == IoError::kSharingViolation || error.code() == kLockViolation;
#ifdef _WIN32
    return false;
#else
    return error.code() == ETXTBSY || error.code() == EBUSY;
#endif
}

std::string ioErrorText(const IoError& error) {
    const std::string message = error.what();
    const std::string& words = error.systemWords();
    std::string text;
    if (message != IoError::messageFor(error.code()))
        text = message; // the code and the system's words are in it already
    else if (message == std::string(quelltide::texts::kOtherIoError) + std::to_string(error.code()))
        text = words.empty() ? message : message + ": " + words;
    else
        text = message + " (error " + std::to_string(error.code()) + (words.empty() ? "" : ": " + words) + ")";
    if (heldByAnotherProgram(error)) text += "; " + std::string(kHeldHint);
    return text;
}

std::string fieldLabel(const Field& field) {
    return "field " + std::to_string(field.number) + " (" + std::string(field.name) + ")";
}

std::string unknownBuildProblem(const UnknownBuildError& unknown) {
    if (!unknown.entryPoint()) return "not a PE executable: its header is missing or broken";
    return "unknown build: entry point " + hexNumber(*unknown.entryPoint()) + ", where " +
           std::string(unknown.sameSize().name) + " has " + hexNumber(unknown.sameSize().entryPoint);
}

std::string valueProblemLine(const Field& field, const ValueProblem& problem) {
    const std::string label = fieldLabel(field) + ": ";
    if (problem.kind == ValueProblem::Kind::TooLong)
        return label + std::to_string(problem.length) + " bytes do not fit its " + std::to_string(field.writeWidth) +
               "-byte slot";
    const std::string range = problem.max == std::numeric_limits<std::int32_t>::max()
                                  ? " is below " + decimalText(problem.min)
                                  : " is outside " + decimalText(problem.min) + " to " + decimalText(problem.max);
    return label + decimalText(problem.value) + range + "; " + std::string(problem.reason);
}

std::string unexpectedSiteProblem(const Field& field, const SiteCheck& site) {
    return fieldLabel(field) + ": unexpected code around it: found " + toHex(site.found) + ", expected " +
           toHex(site.expected);
}

} // namespace quelltide::cli::texts
