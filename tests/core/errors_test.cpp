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

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterSortingAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"'   ' is not a valid integer value", "'   ' is not a valid integer value."},
        {"Done.", "Done."},
        {"Done!", "Done!"},
        {"(done)", "(done)"},
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a comma,", "ends in a comma,"},
        {"Готово", "Готово."},
        {"", ""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(errorBoxText(message), text) << message;
}

} // namespace
} // namespace quelltide
