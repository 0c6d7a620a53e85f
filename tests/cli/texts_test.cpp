// How the command line words a failure: escapes for what a terminal must not
// see, and an I/O error with its code, the system's words and the hint.

#include "cli/texts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quelltide {
namespace {

// Escaping goes byte by byte: a control character or a malformed sequence becomes \x and two
// upper-case hex digits per byte, and well-formed printable text passes unchanged. Backslashes in
// the input are not doubled, as the path case shows. In a sequence cut short only the stray byte
// is escaped, so the bracket after \xC3 stays.
TEST(CliTexts, ControlCharactersAndBytesThatAreNotUtf8AreShownAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // A hex escape in C++ swallows every hex digit that follows, hence the split literal before
    // 31m. The zero byte needs an explicit length, or the string would be empty.
    const Case cases[] = {
        {"C:\\Games\\GTA III\\gta3.exe", "C:\\Games\\GTA III\\gta3.exe"},
        {"Моды 文件夹 \xF0\x9F\x93\x81", "Моды 文件夹 \xF0\x9F\x93\x81"},
        {"\x1B[2J", "\\x1B[2J"},
        {"a\tb\nc\rd\x7F", "a\\x09b\\x0Ac\\x0Dd\\x7F"},
        {std::string("\0", 1), "\\x00"},
        {"\xC2\x9B" "31m", "\\xC2\\x9B31m"}, // U+009B, the one-character form of ESC [
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"ok\xC3(", "ok\\xC3("},                 // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},              // an overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},     // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"\xE2\x82", "\\xE2\\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(cli::texts::shownSafely(c.text), c.shown);
        // What is shown must be valid UTF-8 even when the input is not.
        EXPECT_TRUE(cli::texts::isValidUtf8(c.shown));
    }
    EXPECT_FALSE(cli::texts::isValidUtf8("\xFF"));
    EXPECT_FALSE(cli::texts::isValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(cli::texts::isValidUtf8("\x1B[2J")) << "valid, though not shown as itself";
}

// The hint follows only the codes of a held file: 32, 33 and, outside Windows, ETXTBSY and EBUSY.
// Codes with their own wording, such as 2 and 5, put the number in brackets after it; others start
// with the number. Without system words the text simply ends after the code. EPIPE shows that a
// system error alone does not bring the hint.
TEST(CliTexts, AnIoErrorGivesItsCodeTheSystemsWordsAndForAHeldFileWhatToDo) {
    const std::string hint = "; close the game (or the program that holds it) and try again";
    struct Case {
        IoError error;
        std::string text;
    };
    const Case cases[] = {
        {IoError::withSystemWords(IoError::kFileNotFound, "No such file or directory"),
         "File not found (error 2: No such file or directory)"},
        {IoError(IoError::kAccessDenied), "File access denied (error 5)"},
        {IoError::withSystemWords(IoError::kSharingViolation,
                                  "The process cannot access the file because it is being used by another process"),
         "I/O error 32: The process cannot access the file because it is being used by another process" + hint},
        {IoError(33), "I/O error 33" + hint},
        {IoError::withSystemWords(1921, "The name of the file cannot be resolved by the system"),
         "I/O error 1921: The name of the file cannot be resolved by the system"},
        {IoError(28, "No space left on device"), "I/O error 28: No space left on device"},
#ifndef _WIN32
        {IoError(ETXTBSY, "Text file busy"), "I/O error " + std::to_string(ETXTBSY) + ": Text file busy" + hint},
        {IoError(EBUSY, "Device or resource busy"),
         "I/O error " + std::to_string(EBUSY) + ": Device or resource busy" + hint},
        {IoError(EPIPE, "Broken pipe"), "I/O error " + std::to_string(EPIPE) + ": Broken pipe"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::texts::ioErrorText(c.error), c.text);
    }
}

} // namespace
} // namespace quelltide
