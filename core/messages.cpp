#include "messages.h"

#include "errors.h"

namespace quelltide::messages {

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

} // namespace

std::optional<std::string_view> ioErrorTableMessage(int code) {
    for (const auto& [known, message] : kIoErrorMessages)
        if (known == code) return message;
    return std::nullopt;
}

std::string ioErrorMessage(int code) {
    if (const auto message = ioErrorTableMessage(code)) return std::string(*message);
    return "I/O error " + std::to_string(code);
}

std::string notAnInteger(std::string_view utf8Text) {
    return "'" + std::string(utf8Text) + "' is not a valid integer value";
}

} // namespace quelltide::messages
