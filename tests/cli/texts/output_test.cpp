// What the command line prints, byte for byte where a terminal could take a
// byte for a command.

#include "cli/texts/output.h"

#include <gtest/gtest.h>

namespace quelltide {
namespace {

TEST(CliOutput, AJsonStringEscapesWhatATerminalMustNotSeeAndKeepsTheRest) {
    const struct {
        std::string utf8;
        std::string json;
    } cases[] = {
        {"GTA3 Моды", "\"GTA3 Моды\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\tb\nc\r\x01", "\"a\\tb\\nc\\r\\u0001\""},
        {"\x7F", "\"\\u007f\""},
        {"A\xC2\x98[2J", "\"A\\u0098[2J\""}, // a C1 control
        {"\xC2\x9F\xC2\xA0", "\"\\u009f\xC2\xA0\""},
        {"\xE2\x80\xAE", "\"\\u202e\""},            // RIGHT-TO-LEFT OVERRIDE
        {"\xF3\xA0\x80\x81", "\"\\udb40\\udc01\""}, // U+E0001, above U+FFFF: a surrogate pair
        {"\xFF", "\"\\ufffd\""},                    // no UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(cli::texts::jsonString(c.utf8), c.json);
    }
}

} // namespace
} // namespace quelltide
