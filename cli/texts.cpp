/*
 * Turns failures, usage errors, preset errors and findings about the map into English text. The
 * functions only build and return strings; they keep no state and print nothing. For a failure
 * that ends a command, failureText picks the words by the exception's type and adds how far the
 * writes got, and failureLine then adds the prefix and the path and escapes the result. Many of
 * the other strings carry input unescaped, so they need that last step, or shownSafely, before
 * they reach a terminal.
 */
#include "texts.h"

#include <cstdint>
#include <limits>

#include "core/conversions.h"
#include "core/data_lines.h"
#include "core/messages.h"
#include "core/windows1251.h"
#include "safe_text.h"

namespace quelltide::cli::texts {

// The header's extern declaration gives this constant external linkage; without it, a const at
// namespace scope would be private to its file. The field count 38 is spelled out in the text,
// while notAnAssignment takes it from kFieldCount, so a change to the number of fields has to be
// made here as well.
const std::string_view kUsage = R"(Usage:
  quelltide-cli show [--json | --ini] PATH
  quelltide-cli check [--json] PATH
  quelltide-cli set [--hex] [--force] PATH FIELD=TEXT [FIELD=TEXT ...]
  quelltide-cli reset [--force] PATH limits|names|all
  quelltide-cli apply [--force] PATH PRESET
  quelltide-cli defaults [--json]
  quelltide-cli --help | --version

PATH is gta3.exe itself or the folder that holds it. FIELD is a field's key
(peds, vehicles, main.scm, ...) or its number from 1 to 38: "defaults" lists
them; TEXT is the field's new text, or with --hex the text's bytes in
hexadecimal. show --ini prints every field as a preset, which apply writes
back (PRESET - reads it from standard input). Nothing is written unless every
TEXT, or every line of the preset, is accepted.

set, reset and apply also refuse, writing nothing, an executable that is not a
known build of the game or whose code around a field to be written is not as
expected, and a value that the game cannot take; --force writes anyway, as
the window's Save does. check shows what they check.

Exit status: 0 done; 1 the file could not be read, checked or patched, a
preset could not be read, or check found a problem; 2 a usage error.
)";

namespace {

// Only adds the quotes: it neither escapes nor cuts, and inside this namespace it hides the
// function of the same name in safe_text.h. Escaping is left to failureLine, which treats the
// whole message at once.
std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The general words stand after the switch, so Other and a value outside the enumeration both get
// them, and the function returns on every path.
std::string_view kindName(FileKind kind) {
    switch (kind) {
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a pipe (FIFO)";
    case FileKind::Device: return "a device";
    case FileKind::Socket: return "a socket";
    case FileKind::Other: break;
    }
    return "a special file";
}

// Which fields a command that failed part of the way had written, and how far
// ("written: field 5; partly written: field 14; not written: field 38").
std::string writeProgress(const WriteProgress& progress) {
    // An empty list gives an empty string, which lets the caller leave out that state altogether.
    // The list {5} gives "written: field 5", and {5, 14} gives "written: fields 5, 14".
    const auto fields = [](std::string_view state, const std::vector<int>& numbers) {
        if (numbers.empty()) return std::string();
        std::string text = std::string(state) + (numbers.size() == 1 ? ": field " : ": fields ");
        for (std::size_t i = 0; i < numbers.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
        return text;
    };
    // When the flush is what failed, only the written fields are reported, under their own
    // heading; the partly written and not written lists are not looked at.
    if (progress.unflushed) return fields("written but not flushed", progress.written);
    std::string text;
    // The separator depends on whether text is still empty, not on the position in the list, so a
    // skipped first part leaves no leading "; ".
    for (const std::string& part :
         {fields("written", progress.written), fields("partly written", progress.partlyWritten),
          fields("not written", progress.notWritten)})
        if (!part.empty()) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// What happened, without the progress of the writes.
std::string whatHappened(const std::exception& failure, bool writing) {
    // The types are tried in order and the first match decides the words. A failure that matches
    // none of them falls through to its own what().
    if (const auto* error = dynamic_cast<const IoError*>(&failure)) {
        // The hint about administrators needs all three conditions: a command that writes, an
        // error that came from Windows, and the access denied code. The source is compared too
        // because the same number can mean something else in another system's error codes.
        const bool writeDenied =
            writing && error->source() == ErrorSource::Windows && error->code() == IoError::kAccessDenied;
        return ioErrorText(*error) + (writeDenied ? "; " + std::string(kWriteDeniedHint) : "");
    }
    if (dynamic_cast<const FileChangedError*>(&failure))
        return "the file changed size while it was being written; it was not extended";
    if (const auto* notRegular = dynamic_cast<const NotARegularFileError*>(&failure))
        return "not a regular file but " + std::string(kindName(notRegular->kind()));
    if (dynamic_cast<const UnsupportedSizeError*>(&failure)) return std::string(messages::kUnsupportedSize);
    // A refused text, and the command line's own failures, carry their words.
    return failure.what();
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
    return quoted(operand) + " is not FIELD=TEXT with a field's key or its number from 1 to " +
           std::to_string(kFieldCount);
}

std::string unknownField(std::string_view key, std::string_view nearest) {
    return "unknown field " + quoted(key) + "; did you mean " + quoted(nearest) + "?";
}

std::string eitherOption(std::string_view command, std::string_view one, std::string_view other) {
    return std::string(command) + " takes " + std::string(one) + " or " + std::string(other) + ", not both";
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

// The line is shown as it stands, so it brings its own brackets; underWrongSection, by contrast,
// takes bare section names and adds the brackets itself.
std::string unknownSection(std::string_view line) {
    return "unknown section " + std::string(line) + "; a preset has [limits] and [names]";
}

std::string underWrongSection(std::string_view key, std::string_view belongs, std::string_view under) {
    return quoted(key) + " belongs under [" + std::string(belongs) + "], not [" + std::string(under) + "]";
}

std::string keyGivenTwice(std::string_view key, int firstLine) {
    return quoted(key) + " is given more than once (first on line " + std::to_string(firstLine) + ")";
}

// Once C++ has read the literal, the user sees the three accepted forms as \\, \" and \xHH.
std::string unknownEscape(std::string_view escape) {
    return "unknown escape " + std::string(escape) + "; a quoted value takes \\\\, \\\" and \\xHH";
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

// The sentence has no subject: it is worded to follow a path, as in the "path: message" form of
// failureLine.
std::string severalExecutables(std::string_view name) {
    return "holds several files named " + std::string(name) + ": name one";
}

// The path and the message are escaped separately, and the final line break is added afterwards,
// since shownSafely would turn it into \x0A. For the same reason a line break inside the message
// cannot start a second line. Text that was escaped before passes through unchanged, because a
// backslash is not itself escaped.
std::string failureLine(std::string_view path, std::string_view message) {
    std::string line(kProgramPrefix);
    if (!path.empty()) line += shownSafely(path) + ": ";
    return line + shownSafely(message) + '\n';
}

std::string failureText(const std::exception& failure, bool writing) {
    std::string text = whatHappened(failure, writing);
    // This test is separate from those in whatHappened, so a failure that is, say, an IoError and
    // also a WritesInterrupted gets both its cause and the state of the fields.
    if (const auto* interrupted = dynamic_cast<const WritesInterrupted*>(&failure))
        text += "; " + writeProgress(interrupted->progress());
    return text;
}

// A code that the table knows gives "message (error 5: words)", or "message (error 5)" when the
// system supplied no words. Without a code, or with one the table lacks, the text falls back to
// "I/O error" and number().
std::string ioErrorText(const IoError& error) {
    const auto message = error.code() ? messages::ioErrorTableMessage(*error.code()) : std::nullopt;
    const std::string& words = error.systemWords();
    std::string text;
    if (message)
        text = std::string(*message) + " (error " + std::to_string(*error.code()) +
               (words.empty() ? "" : ": " + words) + ")";
    else
        text = "I/O error " + std::to_string(error.number()) + (words.empty() ? "" : ": " + words);
    if (error.heldByAnotherProgram()) text += "; " + std::string(kHeldHint);
    return text;
}

std::string fieldLabel(const Field& field) {
    return "field " + std::to_string(field.number) + " (" + std::string(field.key) + ")";
}

// The entry point is tested before it is dereferenced; its absence means that no usable PE header
// was found, so there is nothing to compare.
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
    // A max of 2147483647 stands for no upper bound, and naming it would only confuse; a value of
    // 0 with min 1 then reads "0 is below 1". Otherwise both ends are given.
    const std::string range = problem.max == std::numeric_limits<std::int32_t>::max()
                                  ? " is below " + decimalText(problem.min)
                                  : " is outside " + decimalText(problem.min) + " to " + decimalText(problem.max);
    return label + decimalText(problem.value) + range + "; " + std::string(problem.reason);
}

std::string groupedNumber(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Commas go in from the right, so the positions still to come are not shifted. For 1048576, at
    // is 7 and then 4, which gives "1048,576" and then "1,048,576". The test is > 3 rather than >=
    // 3 so that 100000 does not become ",100,000".
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string_view poolName(Pool pool) {
    switch (pool) {
    case Pool::Buildings: return "Buildings";
    case Pool::Treadables: return "Treadables";
    case Pool::Dummys: break;
    }
    return "Dummys";
}

// The pool's field pointer is dereferenced unchecked, so it must be set. The limit is printed
// without commas, the way it is typed into a field, and only the count of placed objects is
// grouped.
std::string belowWhatTheMapPlaces(const PoolFit& pool) {
    return fieldLabel(*pool.field) + ": " + decimalText(pool.limit) + " is below the " + groupedNumber(pool.placed) +
           " " + std::string(pool.field->key) + " your data places";
}

std::string_view poolFitText(const PoolFit& pool) {
    return pool.fits() ? "fits" : "too low: the game will crash while loading";
}

// An empty file name marks a problem that comes from a name slot rather than from a line of a
// file; only then is nameField used, and only otherwise the line number.
std::string dataProblemPlace(const DataProblem& problem) {
    if (problem.file.empty()) return "the " + std::string(fieldByNumber(problem.nameField).key) + " slot";
    return problem.file + ":" + std::to_string(problem.line);
}

std::string dataProblemText(const DataProblem& problem) {
    // Prepared once for all kinds, although LineTooLong does not use it. Like kindName, the switch
    // leaves its last kind, UnknownModelId, to the return after it.
    const std::string token = quoted(problem.token);
    switch (problem.kind) {
    case DataProblemKind::MissingFile: return token + ": no such file";
    case DataProblemKind::NotARegularFile:
        return token + ": not a regular file but " + std::string(kindName(problem.fileKind));
    case DataProblemKind::FileUnreadable:
        // The error details are optional here, so a file can be reported as unreadable even when
        // no I/O error was recorded for it.
        return token + ": " + (problem.ioError ? ioErrorText(*problem.ioError) : std::string("cannot be read"));
    case DataProblemKind::PathOutsideFolder:
        return token + ": leads out of the game's folder, which the game never reads";
    case DataProblemKind::AmbiguousName:
        return token + ": several files have this name in different letter case; " + problem.path + " was read";
    case DataProblemKind::UnreadableLine: return token + ": not a line the game reads; it places nothing";
    case DataProblemKind::LineTooLong:
        return "longer than the game's " + std::to_string(kMaxLineLength) + " bytes; the rest is not read";
    case DataProblemKind::UnknownModelId: break;
    }
    return "model id " + token + " is defined nowhere before it; it places nothing";
}

std::string moreDataProblems(std::uint64_t count) {
    return groupedNumber(count) + " more problems of the data files";
}

// The conversion has to come first: shownSafely expects UTF-8 and would show Cyrillic letters in
// Windows-1251 as \xHH escapes.
std::string levelFileName(std::string_view slotText) {
    return shownSafely(windows1251ToUtf8(slotText));
}

std::string noDataFiles(const LevelFileNames& names) {
    return "data: no " + levelFileName(names.defaultDat) + " or " + levelFileName(names.gta3Dat) +
           " in this folder: the pools are not checked against the map";
}

// Found and expected bytes are both printed through toHex, so the two can be compared digit by
// digit.
std::string unexpectedSiteProblem(const Field& field, const SiteCheck& site) {
    return fieldLabel(field) + ": unexpected code around it: found " + toHex(site.found) + ", expected " +
           toHex(site.expected);
}

} // namespace quelltide::cli::texts
