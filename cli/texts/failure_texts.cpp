#include "cli/texts/failure_texts.h"

#include "cli/texts/count_texts.h"
#include "cli/texts/refusal_texts.h"
#include "cli/texts/safe_text.h"
#include "core/executable/failures.h"
#include "core/executable/game_builds.h"

namespace quelltide::cli::texts {

namespace {

// Which fields a command that failed part of the way had written, and how far
// ("written: field 5; partly written: field 14; not written: field 38").
std::string writeProgress(const WriteProgress& progress) {
    const auto fields = [](std::string_view state, const std::vector<int>& numbers) {
        return numbers.empty() ? std::string() : fieldList(state, numbers);
    };
    if (progress.unflushed) return fields("written but not flushed", progress.written);
    std::string text;
    for (const std::string& part :
         {fields("written", progress.written), fields("partly written", progress.partlyWritten),
          fields("not written", progress.notWritten)})
        if (!part.empty()) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// What happened, without the progress of the writes.
std::string whatHappened(const std::exception& failure, bool writing) {
    if (const auto* error = dynamic_cast<const IoError*>(&failure)) {
        const bool writeDenied =
            writing && error->source() == ErrorSource::Windows && error->code() == IoError::kAccessDenied;
        return ioErrorText(*error) + (writeDenied ? "; " + std::string(kWriteDeniedHint) : "");
    }
    if (dynamic_cast<const FileChangedError*>(&failure))
        return "the file changed size while it was being written; it was not extended";
    if (const auto* notRegular = dynamic_cast<const NotARegularFileError*>(&failure))
        return "not a regular file but " + std::string(fileKindName(notRegular->kind()));
    if (const auto* unsupported = dynamic_cast<const UnsupportedSizeError*>(&failure))
        return unsupportedSize(unsupported->size(), writing ? kNothingWrittenEnding : kNothingReadEnding);
    // The core's words hold the whole text, as the window shows it: here it is quoted as all input is.
    if (const auto* notAnInteger = dynamic_cast<const NotAnIntegerError*>(&failure))
        return texts::notAnInteger(notAnInteger->text());
    // The command line's own failures carry their words, every piece of input in them quoted.
    return failure.what();
}

} // namespace

std::string fieldList(std::string_view state, const std::vector<int>& numbers) {
    std::string text = std::string(state) + (numbers.size() == 1 ? ": field " : ": fields ");
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
    return text;
}

std::string unsupportedSize(std::uint64_t size, std::string_view ending) {
    static_assert(std::tuple_size<decltype(kGameBuilds)>::value == 2, "the line names exactly two builds");
    const auto sizeOf = [](const GameBuild& build) { return " (" + counted(build.fileSize, "byte", "bytes") + ")"; };
    return counted(size, "byte", "bytes") + " is neither " + std::string(kGameBuilds[0].name) + sizeOf(kGameBuilds[0]) +
           " nor " + std::string(kGameBuilds[1].id) + sizeOf(kGameBuilds[1]) + "; " + std::string(ending);
}

std::string severalExecutables(const std::vector<std::string>& names) {
    std::string text = names.size() == 2 ? "holds both " : "holds ";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + quoted(names[i]);
    return text + ": name one";
}

std::string failureLine(std::string_view path, std::string_view message) {
    std::string line(kProgramPrefix);
    if (!path.empty()) line += shownSafely(path) + ": ";
    return line + shownSafely(message) + '\n';
}

std::string failureText(const std::exception& failure, bool writing) {
    std::string text = whatHappened(failure, writing);
    if (const auto* interrupted = dynamic_cast<const WritesInterrupted*>(&failure))
        text += "; " + writeProgress(interrupted->progress());
    return text;
}

std::string ioErrorText(const IoError& error) {
    const auto message = error.code() ? IoError::tableMessage(*error.code()) : std::nullopt;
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

std::string_view fileKindName(FileKind kind) {
    switch (kind) {
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a pipe (FIFO)";
    case FileKind::Device: return "a device";
    case FileKind::Socket: return "a socket";
    case FileKind::Other: break;
    }
    return "a special file";
}

} // namespace quelltide::cli::texts
