/*
 * Checks what I/O errors tell their callers: a code, a number, a source and a message. An IoError
 * is built from a code, or by fromPosix from an errno value that may have no code; a
 * ShortWriteError has a fixed code and adds a byte count.
 */
#include "core/platform/errors.h"

#include <gtest/gtest.h>

namespace quelltide {
namespace {

TEST(IoError, OfACodeCarriesTheMessageOfTheTableOrItsNumber) {
    // Message and source are independent: 106 has a text yet counts as Windows, 103 has none yet
    // counts as Program.
    const struct {
        int code;
        const char* message;
        ErrorSource source;
    } cases[] = {
        {2, "File not found", ErrorSource::Windows},
        {3, "Invalid filename", ErrorSource::Windows},
        {4, "Too many open files", ErrorSource::Windows},
        {5, "File access denied", ErrorSource::Windows},
        {100, "Read beyond end of file", ErrorSource::Program},
        {101, "Disk full", ErrorSource::Program},
        {106, "Invalid numeric input", ErrorSource::Windows},
        {32, "I/O error 32", ErrorSource::Windows},
        {103, "I/O error 103", ErrorSource::Program},
        {0, "I/O error 0", ErrorSource::Windows},
        {-7, "I/O error -7", ErrorSource::Windows},
    };
    for (const auto& c : cases) {
        const IoError error(c.code);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.number(), c.code);
        EXPECT_EQ(error.source(), c.source) << c.code;
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.systemWords(), "");
        EXPECT_FALSE(error.heldByAnotherProgram());
    }
}

TEST(IoError, OfAnErrnoValueWithoutACodeIsNeverTakenForTheCodeOfTheSameNumber) {
    // errno 5 is EIO on Linux, which is no denied access.
    const IoError error = IoError::fromPosix(5, std::nullopt, "Input/output error", false);
    // With no code, the message falls back to the number; IoError(5) would say "File access
    // denied".
    EXPECT_EQ(error.code(), std::nullopt);
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.source(), ErrorSource::Posix);
    EXPECT_STREQ(error.what(), "I/O error 5");
    EXPECT_EQ(error.systemWords(), "Input/output error");
}

TEST(ShortWriteError, IsDiskFullAndTellsHowMuchWasWritten) {
    // The 3 is a count of bytes, not a code, which would read "Invalid filename".
    const ShortWriteError error(3);
    EXPECT_EQ(error.code(), IoError::kDiskFull);
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.bytesWritten(), 3u);
}

} // namespace
} // namespace quelltide
