#pragma once

#include <string_view>

#include "errors.h"

// What the patching core reports to the user, in UTF-8.
namespace quelltide::texts {

// Failures. A message ends without a full stop, which the front ends add as they each see fit.
struct IoErrorMessage {
    int code;
    std::string_view message;
};
inline constexpr IoErrorMessage kIoErrorMessages[] = {
    {IoError::kFileNotFound, "File not found"},
    {IoError::kPathNotFound, "Invalid filename"},
    {IoError::kTooManyOpenFiles, "Too many open files"},
    {IoError::kAccessDenied, "File access denied"},
    {IoError::kReadBeyondEnd, "Read beyond end of file"},
    {IoError::kDiskFull, "Disk full"},
    {IoError::kInvalidNumericInput, "Invalid numeric input"},
};
// Followed by the code of an I/O error that the table above lacks.
inline constexpr std::string_view kOtherIoError = "I/O error ";
// Follows the quoted text of a limit.
inline constexpr std::string_view kNotAnInteger = " is not a valid integer value";
inline constexpr std::string_view kFileChanged = "The file has changed since it was opened; open it again";
// Followed by what the path names instead, from the table below.
inline constexpr std::string_view kNotARegularFile = "not a regular file but ";
struct FileKindName {
    FileKind kind;
    std::string_view name;
};
// The last is also said of a kind that the table lacks.
inline constexpr FileKindName kFileKindNames[] = {
    {FileKind::Folder, "a folder"},
    {FileKind::Fifo, "a pipe (FIFO)"},
    {FileKind::Device, "a device"},
    {FileKind::Socket, "a socket"},
    {FileKind::Other, "a special file"},
};
inline constexpr std::string_view kOpenUnfinished = "The last Open did not finish; open the file again";
// Followed by the name of the build that has the file's size.
inline constexpr std::string_view kUnknownBuild = "not the code of a known build, though of the size of ";
// Followed by the size of the file, in bytes.
inline constexpr std::string_view kUnsupportedSize = "no supported build of the game has a size of ";

} // namespace quelltide::texts
