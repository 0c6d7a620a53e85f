/*
 * Checks how the error types turn a number into a message: some I/O codes have fixed wording, and
 * the others tested fall back to the number itself, zero and negatives included.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

namespace quelltide {
namespace {

TEST(IoError, CarriesItsCodeAndTheMessageOfItsCode) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {103, "I/O error 103"},
        {0, "I/O error 0"},
        {-7, "I/O error -7"},
    };
    for (const auto& [code, message] : cases) {
        const IoError error(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_STREQ(error.what(), message);
    }
}

TEST(IoError, OfAnotherPlatformNumberKeepsTheSystemsWordsBesideItsNumber) {
    const IoError error(28, "No space left on device");
    EXPECT_EQ(error.code(), 28);
    EXPECT_EQ(error.systemWords(), "No space left on device");
    EXPECT_STREQ(error.what(), "I/O error 28: No space left on device");
    // A code given without system words yields an empty text, even though its message has wording
    // of its own.
    EXPECT_EQ(IoError(IoError::kDiskFull).systemWords(), "");
}

TEST(UnsupportedSizeError, CarriesTheSizeThatNoBuildHas) {
    // The size is one byte above 0x246000, which is 2383872, so a near miss is refused too. The
    // message gives it in decimal.
    const UnsupportedSizeError error(0x246001);
    EXPECT_EQ(error.size(), 0x246001u);
    EXPECT_STREQ(error.what(), "no supported build of the game has a size of 2383873 bytes");
}

} // namespace
} // namespace quelltide
