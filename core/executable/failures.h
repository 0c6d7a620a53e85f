#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/executable/messages.h"
#include "core/platform/errors.h"

namespace quelltide {

// The failures of the commands on the executable, beyond the platform's.

// A field text that cannot be converted; the message names the text.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A limit's text that is not an integer. The message is the words both front
// ends show, with the whole text in them; text() is that text, as UTF-8, for
// a front end that shows it in a form of its own.
class NotAnIntegerError : public ConvertError {
public:
    explicit NotAnIntegerError(std::string utf8Text)
        : ConvertError(messages::notAnInteger(utf8Text)), text_(std::move(utf8Text)) {}
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// An executable of a size that no supported build has, so that no field has
// a known place in it.
class UnsupportedSizeError : public Error {
public:
    explicit UnsupportedSizeError(std::uint64_t size) : Error("unsupported size"), size_(size) {}
    std::uint64_t size() const noexcept { return size_; }

private:
    std::uint64_t size_;
};

// The working file no longer has the size it had when it was opened, so the
// recorded layout may not fit it any more.
class FileChangedError : public Error {
public:
    FileChangedError() : Error("file changed") {}
};

// The last Open stopped before it had read every field, so the window may
// show texts of another file: nothing may be saved before a new Open.
class OpenUnfinishedError : public Error {
public:
    OpenUnfinishedError() : Error("open unfinished") {}
};

// What a plan of writes had done to each of its fields when a failure
// stopped it after its first byte reached the file, in the plan's order.
struct WriteProgress {
    std::vector<int> written;       // whole
    std::vector<int> partlyWritten; // some of the bytes of its slot
    std::vector<int> notWritten;
    // Every field was written, but the flush to the disk failed.
    bool unflushed = false;
};

// Raised together with a failure that came part of the way through a plan of writes.
class WritesInterrupted {
public:
    explicit WritesInterrupted(WriteProgress progress) : progress_(std::move(progress)) {}
    virtual ~WritesInterrupted() = default;
    const WriteProgress& progress() const noexcept { return progress_; }

private:
    WriteProgress progress_;
};

// An I/O error that stopped a plan of writes part of the way: the same error, and the progress.
class PartialWriteIoError : public IoError, public WritesInterrupted {
public:
    PartialWriteIoError(const IoError& cause, WriteProgress progress)
        : IoError(cause), WritesInterrupted(std::move(progress)) {}
};

// The file changed size while a plan of writes was under way.
class PartialWriteFileChangedError : public FileChangedError, public WritesInterrupted {
public:
    explicit PartialWriteFileChangedError(WriteProgress progress) : WritesInterrupted(std::move(progress)) {}
};

} // namespace quelltide
