#include "errors.h"

#include <iterator>
#include <utility>

#include "texts.h"

namespace quelltide {

std::string IoError::messageFor(int code) {
    for (const auto& [known, message] : texts::kIoErrorMessages)
        if (known == code) return std::string(message);
    return std::string(texts::kOtherIoError) + std::to_string(code);
}

IoError::IoError(int platformNumber, const std::string& description)
    : Error(std::string(texts::kOtherIoError) + std::to_string(platformNumber) + ": " + description),
      code_(platformNumber), systemWords_(description) {}

IoError IoError::withSystemWords(int code, std::string systemWords) {
    IoError error(code);
    error.systemWords_ = std::move(systemWords);
    return error;
}

FileChangedError::FileChangedError() : Error(std::string(texts::kFileChanged)) {}

namespace {

std::string_view kindName(FileKind kind) {
    for (const auto& [known, name] : texts::kFileKindNames)
        if (known == kind) return name;
    return texts::kFileKindNames[std::size(texts::kFileKindNames) - 1].name;
}

} // namespace

NotARegularFileError::NotARegularFileError(FileKind kind)
    : Error(std::string(texts::kNotARegularFile) + std::string(kindName(kind))), kind_(kind) {}

OpenUnfinishedError::OpenUnfinishedError() : Error(std::string(texts::kOpenUnfinished)) {}

UnsupportedSizeError::UnsupportedSizeError(std::uint64_t size)
    : Error(std::string(texts::kUnsupportedSize) + std::to_string(size) + " bytes"), size_(size) {}

} // namespace quelltide
