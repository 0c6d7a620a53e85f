#include "errors.h"

#include "texts.h"

namespace quelltide {

std::string IoError::messageFor(int code) {
    for (const auto& [known, message] : texts::kIoErrorMessages)
        if (known == code) return std::string(message);
    return std::string(texts::kOtherIoError) + std::to_string(code);
}

IoError::IoError(int platformNumber, const std::string& description)
    : Error(std::string(texts::kOtherIoError) + std::to_string(platformNumber) + ": " + description),
      code_(platformNumber) {}

FileChangedError::FileChangedError() : Error(std::string(texts::kFileChanged)) {}

OpenUnfinishedError::OpenUnfinishedError() : Error(std::string(texts::kOpenUnfinished)) {}

std::string errorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace quelltide
