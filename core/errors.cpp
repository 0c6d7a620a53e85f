/*
 * Builds IoError values, recording whether the program, Windows or POSIX reported the failure.
 */
#include "errors.h"

#include "messages.h"

namespace quelltide {

// Without a code the message falls back to the raw number, as in "I/O error 75".
IoError::IoError(ErrorSource source, int number, std::optional<int> code, std::string systemWords, bool held)
    : Error(code ? messages::ioErrorMessage(*code) : "I/O error " + std::to_string(number)), source_(source),
      number_(number), code_(code), systemWords_(std::move(systemWords)), held_(held) {}

// Three codes count as the program's own findings; any other is taken for a Windows error number.
IoError::IoError(int code)
    : IoError(code == kReadBeyondEnd || code == kDiskFull || code == kFileNotOpen ? ErrorSource::Program
                                                                                  : ErrorSource::Windows,
              code, code, {}, false) {}

IoError IoError::fromWindows(int code, std::string systemWords, bool heldByAnotherProgram) {
    return IoError(ErrorSource::Windows, code, code, std::move(systemWords), heldByAnotherProgram);
}

// The number is kept even when a code is given, since the two may differ.
IoError IoError::fromPosix(int number, std::optional<int> code, std::string systemWords, bool heldByAnotherProgram) {
    return IoError(ErrorSource::Posix, number, code, std::move(systemWords), heldByAnotherProgram);
}

} // namespace quelltide
