#include "errors.h"

#include "texts.h"

namespace quelltide {

std::string IoError::messageFor(int code) {
    for (const auto& [known, message] : texts::kIoErrorMessages)
        if (known == code) return std::string(message);
    return std::string(texts::kOtherIoError) + std::to_string(code);
}

FileChangedError::FileChangedError() : Error(std::string(texts::kFileChanged)) {}

std::string errorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace quelltide
