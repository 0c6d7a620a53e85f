#include "core/platform/errors.h"

namespace quelltide {

namespace {

struct IoErrorMessage {
    int code;
    std::string_view message;
};

constexpr IoErrorMessage kIoErrorMessages[] = {
    {IoError::kFileNotFound, "File not found"},
    {IoError::kPathNotFound, "Invalid filename"},
    {IoError::kTooManyOpenFiles, "Too many open files"},
    {IoError::kAccessDenied, "File access denied"},
    {IoError::kReadBeyondEnd, "Read beyond end of file"},
    {IoError::kDiskFull, "Disk full"},
    // No operation of the program fails with it; the table holds it all the same.
    {106, "Invalid numeric input"},
};

// The message of the table, or "I/O error N".
std::string messageOf(std::optional<int> code, int number) {
    const auto message = code ? IoError::tableMessage(*code) : std::nullopt;
    return message ? std::string(*message) : "I/O error " + std::to_string(code.value_or(number));
}

} // namespace

std::optional<std::string_view> IoError::tableMessage(int code) {
    for (const auto& [known, message] : kIoErrorMessages)
        if (known == code) return message;
    return std::nullopt;
}

std::optional<IoError::OpenRefusal> IoError::openRefusal() const noexcept {
    if (!code_) return std::nullopt;
    switch (*code_) {
    case kFileNotFound:
    case kPathNotFound: return OpenRefusal::NoSuchFile;
    case kAccessDenied: return OpenRefusal::NoAccess;
    case kInvalidName:
    case kBadPathname:
    case kFilenameTooLong:
    case kCannotResolveFilename: return OpenRefusal::BadName;
    default: return std::nullopt;
    }
}

IoError::IoError(ErrorSource source, int number, std::optional<int> code, std::string systemWords, bool held)
    : Error(messageOf(code, number)), source_(source), number_(number), code_(code),
      systemWords_(std::move(systemWords)), held_(held) {}

IoError::IoError(int code)
    : IoError(code == kReadBeyondEnd || code == kDiskFull || code == kFileNotOpen ? ErrorSource::Program
                                                                                  : ErrorSource::Windows,
              code, code, {}, false) {}

IoError IoError::fromWindows(int code, std::string systemWords, bool heldByAnotherProgram) {
    return IoError(ErrorSource::Windows, code, code, std::move(systemWords), heldByAnotherProgram);
}

IoError IoError::fromPosix(int number, std::optional<int> code, std::string systemWords, bool heldByAnotherProgram) {
    return IoError(ErrorSource::Posix, number, code, std::move(systemWords), heldByAnotherProgram);
}

} // namespace quelltide
