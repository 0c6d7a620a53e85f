#pragma once

#include <string_view>

#include "core/platform/file_system.h"

namespace quelltide {

// A reader of one file's bytes, which arrive in pieces of any size, in order:
// every format of the game's data is read this way, so that a file of any
// size takes the same memory, and a test or a fuzz target can hand it anything.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False once the reader wants no more of the file.
    virtual bool feed(std::string_view piece) = 0;
    // The file ended (also after feed returned false).
    virtual void finish() = 0;
};

// Hands `bytes` to `sink` as a whole file.
void feedAll(std::string_view bytes, ByteSink& sink);

// Hands an open file to `sink`, from where it stands, in pieces of a fixed
// size, and finishes it. I/O errors throw, and leave it unfinished.
void feedAll(PlatformFile& file, ByteSink& sink);

// The bytes of a file opened in text mode, as the game's C library gives
// them: a CR right before an LF is dropped, any other CR stays.
class TextMode final : public ByteSink {
public:
    explicit TextMode(ByteSink& sink) : sink_(sink) {}
    bool feed(std::string_view piece) override;
    void finish() override;

private:
    bool pass(std::string_view bytes);

    ByteSink& sink_;
    bool pendingCarriageReturn_ = false;
    bool stopped_ = false;
};

} // namespace quelltide
