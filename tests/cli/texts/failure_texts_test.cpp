// How the command line words a failure: an I/O error with its code, the
// system's words and the hint, and escapes for what a terminal must not see.

#include "cli/texts/failure_texts.h"

#include <gtest/gtest.h>

#include "cli/texts/safe_text.h"
#include "core/text/utf8.h"

namespace quelltide {
namespace {

TEST(CliTexts, ControlAndFormatCharactersAndBytesThatAreNotUtf8AreShownAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"C:\\Games\\GTA III\\gta3.exe", "C:\\Games\\GTA III\\gta3.exe"},
        {"Моды 文件夹 \xF0\x9F\x93\x81", "Моды 文件夹 \xF0\x9F\x93\x81"},
        {"\x1B[2J", "\\x1B[2J"},
        {"a\tb\nc\rd\x7F", "a\\x09b\\x0Ac\\x0Dd\\x7F"},
        {std::string("\0", 1), "\\x00"},
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"}, // U+009B, the one-character form of ESC [
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"ok\xC3(", "ok\\xC3("},                      // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                   // an overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"\xE2\x82", "\\xE2\\x82"},
        // Format characters that can reorder or hide what a terminal shows.
        {"evil\xE2\x80\xAE"
         "exe.txt",
         "evil\\xE2\\x80\\xAEexe.txt"}, // U+202E RIGHT-TO-LEFT OVERRIDE
        {"a\xE2\x81\xA6"
         "b\xE2\x81\xA9",
         "a\\xE2\\x81\\xA6b\\xE2\\x81\\xA9"},                           // U+2066, U+2069
        {"\xE2\x80\x8E\xE2\x80\x8F", "\\xE2\\x80\\x8E\\xE2\\x80\\x8F"}, // U+200E, U+200F
        {"\xEF\xBB\xBF\xC2\xAD", "\\xEF\\xBB\\xBF\\xC2\\xAD"},          // U+FEFF, U+00AD
        {"\xF3\xA0\x81\x81", "\\xF3\\xA0\\x81\\x81"},                   // U+E0041, a tag
        {"\xE2\x80\x8A\xE2\x80\x90", "\xE2\x80\x8A\xE2\x80\x90"},       // U+200A, U+2010 around the controls: shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(cli::texts::shownSafely(c.text), c.shown);
        EXPECT_TRUE(isValidUtf8(c.shown));
    }
}

// Input in a line is shown safely, whole up to the cut; past it, its first
// characters (an escape shows four, and is never halved) and its length.
TEST(CliTexts, QuotedInputIsShownSafelyAndCutPastEightyCharactersWithItsLength) {
    const std::string a76(76, 'a');
    const std::string a78(78, 'a');
    const std::string a80(80, 'a');
    std::string cyrillic;
    for (int i = 0; i < 20; ++i)
        cyrillic += "Привет";
    struct Case {
        std::string input;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "''"},
        {"5x", "'5x'"},
        {std::string("2\0 00", 5), "'2\\x00 00'"},
        {"\x1B[2J", "'\\x1B[2J'"},
        {a80, "'" + a80 + "'"},
        {a80 + "b", "'" + a80 + "…' (81 bytes)"},
        {std::string(1048576, 'a'), "'" + a80 + "…' (1,048,576 bytes)"},
        {a76 + "\x01", "'" + a76 + "\\x01'"},
        {a78 + "\x01", "'" + a78 + "…' (79 bytes)"},
        {a78 + "\xE2\x80\xAE", "'" + a78 + "…' (81 bytes)"}, // U+202E shows as twelve
        {cyrillic, "'" + cyrillic.substr(0, 160) + "…' (240 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(cli::texts::quoted(c.input), c.quoted);
    }
}

// What the executable or the data holds is shown as it is while it is short,
// and bounded past that: a name as a quote is cut, a path by its start, for
// its end names the file.
TEST(CliTexts, NamesAndPathsFromTheFilesAreShownSafelyAndBounded) {
    const std::string a80(80, 'a');
    const std::string a59(59, 'a');
    struct Case {
        std::string text;
        std::string bounded;
        std::string path;
    };
    const Case cases[] = {
        {"DATA\\GTA3.DAT", "DATA\\GTA3.DAT", "DATA\\GTA3.DAT"},
        {"DATA\\\x1B[2J", "DATA\\\\x1B[2J", "DATA\\\\x1B[2J"},
        {a80, a80, "…" + a59},
        {a80 + "b", "'" + a80 + "…' (81 bytes)", "…" + std::string(58, 'a') + "b"},
        {std::string(60, 'x'), std::string(60, 'x'), std::string(60, 'x')},
        {std::string(61, 'x'), std::string(61, 'x'), "…" + std::string(59, 'x')},
        // An escape shows four characters and is never halved.
        {std::string(57, 'a') + "\x01"
                                "b",
         std::string(57, 'a') + "\\x01b", "…" + std::string(54, 'a') + "\\x01b"},
        {std::string(58, 'a') + "\x01"
                                "bc",
         std::string(58, 'a') + "\\x01bc", "…" + std::string(53, 'a') + "\\x01bc"},
        {std::string(60, 'a') + "\x01", std::string(60, 'a') + "\\x01", "…" + std::string(55, 'a') + "\\x01"},
        {"data/maps/" + std::string(200, 'm') + "/countryside.ipl",
         "'data/maps/" + std::string(70, 'm') + "…' (226 bytes)", "…" + std::string(43, 'm') + "/countryside.ipl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::texts::shownBounded(c.text), c.bounded);
        EXPECT_EQ(cli::texts::shownPath(c.text), c.path);
    }
}

TEST(CliTexts, AnIoErrorGivesItsCodeTheSystemsWordsAndForAHeldFileWhatToDo) {
    const std::string hint = "; close the game (or the program that holds it) and try again";
    const std::string sharing = "The process cannot access the file because it is being used by another process";
    struct Case {
        IoError error;
        std::string text;
    };
    const Case cases[] = {
        {IoError::fromPosix(2, IoError::kFileNotFound, "No such file or directory", false),
         "File not found (error 2: No such file or directory)"},
        {IoError(IoError::kAccessDenied), "File access denied (error 5)"},
        {IoError(IoError::kDiskFull), "Disk full (error 101)"},
        {IoError(IoError::kFileNotOpen), "I/O error 103"},
        {IoError::fromWindows(IoError::kSharingViolation, sharing, true), "I/O error 32: " + sharing + hint},
        {IoError::fromWindows(IoError::kLockViolation, "", true), "I/O error 33" + hint},
        {IoError::fromWindows(1921, "The name of the file cannot be resolved by the system", false),
         "I/O error 1921: The name of the file cannot be resolved by the system"},
        {IoError::fromPosix(28, std::nullopt, "No space left on device", false),
         "I/O error 28: No space left on device"},
        // An errno value without a code of its own is never worded as the code of its number.
        {IoError::fromPosix(5, std::nullopt, "Input/output error", false), "I/O error 5: Input/output error"},
        {IoError::fromPosix(26, std::nullopt, "Text file busy", true), "I/O error 26: Text file busy" + hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::texts::ioErrorText(c.error), c.text);
    }
}

} // namespace
} // namespace quelltide
