#pragma once

#include <stdexcept>
#include <string>

namespace quelltide {

// Every failure that ends a command. Messages are UTF-8.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed operation on the working file. The code is either the platform's
// error number or one of the codes below.
class IoError : public Error {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kSharingViolation = 32;
    static constexpr int kReadBeyondEnd = 100;
    static constexpr int kDiskFull = 101;
    static constexpr int kFileNotOpen = 103;
    static constexpr int kInvalidNumericInput = 106;

    explicit IoError(int code) : Error(messageFor(code)), code_(code) {}
    int code() const noexcept { return code_; }

    static std::string messageFor(int code);

private:
    int code_;
};

// A field text that is not an integer.
class ConvertError : public Error {
public:
    using Error::Error;
};

// The working file no longer has the size it had when it was opened, so the
// recorded layout may not fit it any more.
class FileChangedError : public Error {
public:
    FileChangedError();
};

// The text of the error box for a failure's message: a full stop is added
// unless the message is empty or already ends in a character sorting at or
// before '.' (such as '.', ')' or '!').
std::string errorBoxText(const std::string& message);

} // namespace quelltide
