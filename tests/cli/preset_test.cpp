// Presets as text: what a preset gives, what it refuses and on which line,
// and that what show --ini writes comes back exactly.

#include "cli/preset.h"

#include <gtest/gtest.h>

#include <random>

#include "core/executable/conversions.h"
#include "core/executable/field_table.h"

namespace quelltide {
namespace {

using Texts = std::map<int, std::string>;

TEST(Preset, GivesTheTextsOfTheKeysItNamesAsTheSlotsHoldThem) {
    const struct {
        std::string preset;
        Texts texts;
    } cases[] = {
        {"[limits]\npeds = 200\nvehicles = 120\n[names]\nmain.scm = mymain.scm\nuser.files = \"GTA3 User Files\"\n",
         {{5, "200"}, {6, "120"}, {27, "mymain.scm"}, {38, "GTA3 User Files"}}},
        // No sections, any letter case, CRLF, a byte-order mark, comments, blanks and tabs.
        {"\xEF\xBB\xBF; from a forum post\r\n\r\n  PEDS\t=\t 140 \r\n# names\r\nMain.SCM=x\r\n",
         {{5, "140"}, {27, "x"}}},
        // A value holds everything after the first '=', trimmed; quotes keep blanks.
        {"hud.txd = a=b c\nmenu.txd = \" padded \"\nfonts.txd = \"\"\n", {{19, "a=b c"}, {20, " padded "}, {18, ""}}},
        // Escapes give bytes of the slot; other characters are UTF-8 turned into Windows-1251.
        {"txd.dir = \"say \\\"hi\\\" \\\\ \\x01\\x7f\\x98\\xFF\"\ntxd.img = Привет\\x\n",
         {{21, "say \"hi\" \\ \x01\x7F\x98\xFF"}, {22, "\xCF\xF0\xE8\xE2\xE5\xF2\\x"}}},
        // A limit is any integer text that set takes.
        {"[LIMITS]\nptrnode = $10\nunknown3 = -1\n", {{3, "$10"}, {12, "-1"}}},
        // A field by its number, as set names it.
        {"5 = 200\n[names]\n027 = x\n", {{5, "200"}, {27, "x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        EXPECT_EQ(cli::readPreset(c.preset), c.texts);
    }
}

TEST(Preset, RefusesALineItCannotTakeNamingTheLine) {
    const struct {
        std::string preset;
        int line;
        std::string message;
    } cases[] = {
        {"peds = 1\ntreatables = 2\n", 2, "unknown field 'treatables'; did you mean 'treadables'?"},
        {"peds = 1\n\nPEDS = 2\n", 3, "'peds' is given more than once (first on line 1)"},
        {"[limits]\nmain.scm = x\n", 2, "'main.scm' belongs under [names], not [limits]"},
        {"[names]\npeds = 1\n", 2, "'peds' belongs under [limits], not [names]"},
        {"[GTA3LIMITS]\nPeds = 140\n", 1, "unknown section '[GTA3LIMITS]'; a preset has [limits] and [names]"},
        {"[limits\n", 1, "unknown section '[limits'; a preset has [limits] and [names]"},
        {"user.files = \"GTA3 User Files\n", 1, "the quote is not closed"},
        {"user.files = \"GTA3\" User\n", 1, "text after the closing quote"},
        {"user.files = \"a\\qb\"\n", 1, "unknown escape \\q; a quoted value takes \\\\, \\\" and \\xHH"},
        {"user.files = \"a\\x4\"\n", 1, "unknown escape \\x; a quoted value takes \\\\, \\\" and \\xHH"},
        {"user.files = \"a\\\"\n", 1, "the quote is not closed"},
        {"user.files = \"a\\", 1, "unknown escape \\; a quoted value takes \\\\, \\\" and \\xHH"},
        {"user.files = \"a\\x00b\"\n", 1, "\\x00: no field text holds a zero byte"},
        {"peds = 1\nvehicles = many\n", 2, "'many' is not a valid integer value"},
        {"peds = \"1 \"\n", 1, "'1 ' is not a valid integer value"},
        {"user.files = 文件\n", 1, "'文件' holds a character that Windows-1251 does not have"},
        {"user.files = \xFF\n", 1, "'\\xFF' is not valid UTF-8"},
        {"peds 200\n", 1, "'peds 200' is neither a comment, a [section] nor key = value"},
        {"  = 200 \n", 1, "'= 200': no key before '='"},
        {"39 = 1\n", 1, "unknown field '39'; a field is named by its key or its number from 1 to 38"},
        {"0 = 1\n", 1, "unknown field '0'; a field is named by its key or its number from 1 to 38"},
        {"+5 = 1\n", 1, "unknown field '+5'; a field is named by its key or its number from 1 to 38"},
        {"5 = 1\n005 = 2\n", 2, "'peds' is given more than once (first on line 1)"},
        {"[names]\n6 = 20\n", 2, "'vehicles' belongs under [limits], not [names]"},
        // A zero byte, raw or escaped, would end the slot's text early.
        {std::string("main.scm = ab\0cd\n", 17), 1, "'ab\\x00cd' holds a zero byte"},
        {std::string("main.scm = \"ab\0cd\"\n", 19), 1, "'\"ab\\x00cd\"' holds a zero byte"},
        {std::string("peds = 2\0 00\n", 14), 1, "'2\\x00 00' holds a zero byte"},
        // Input in a message is shown whole and safe, a zero byte as any control byte.
        {std::string("pe\0ds = 2\n", 11), 1, "unknown field 'pe\\x00ds'; did you mean 'peds'?"},
        {std::string("[li\0mits]\n", 10), 1,
         "unknown section '[li\\x00mits]'; a preset has [limits] and [names]"},
        {"user.files = \"\\\xD0\x96\"\n", 1, "unknown escape \\\xD0\x96; a quoted value takes \\\\, \\\" and \\xHH"},
        {"; only a comment\n", 0, "names no field"},
        {"", 0, "names no field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        try {
            cli::readPreset(c.preset);
            ADD_FAILURE() << "taken";
        } catch (const cli::PresetError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// What show --ini writes, apply reads back byte for byte, for any text a slot can hold.
TEST(Preset, TheTextOfEverySlotComesBackExactly) {
    std::mt19937 random(2026);
    for (int round = 0; round < 200; ++round) {
        std::vector<cli::FieldValue> values;
        Texts texts;
        for (const Field& field : kFields) {
            std::string text;
            if (field.kind == FieldKind::Name) {
                // Any bytes but zero, of any length the slot can show; blanks and quotes often.
                const std::size_t length = random() % (field.readWidth + 1u);
                for (std::size_t i = 0; i < length; ++i) {
                    const unsigned pick = random() % 8;
                    text += pick == 0   ? ' '
                            : pick == 1 ? '"'
                            : pick == 2 ? '\\'
                                        : static_cast<char>(1 + random() % 255);
                }
            } else {
                Bytes bytes(field.readWidth);
                for (std::uint8_t& byte : bytes)
                    byte = static_cast<std::uint8_t>(random());
                text = displayText(field, bytes);
            }
            values.push_back({&field, 0, text});
            texts[field.number] = text;
        }
        const std::string preset = cli::presetText(values, "from a test");
        SCOPED_TRACE(preset);
        EXPECT_EQ(cli::readPreset(preset), texts);
    }
}

TEST(Preset, QuotesAndEscapesOnlyWhereATextWouldNotComeBackOrATerminalMustNotSeeIt) {
    const std::string preset = cli::presetText({{&fieldByNumber(5), 0, "200"},
                                                {&fieldByNumber(19), 0, "\xCF\xF0\xE8\xE2\xE5\xF2.TXD"},
                                                {&fieldByNumber(21), 0, "models\\txd.dir"},
                                                {&fieldByNumber(22), 0, " lead"},
                                                {&fieldByNumber(23), 0, "\"q\" \\"},
                                                {&fieldByNumber(24), 0, "a\tb\x7F\x98\xAD"},
                                                {&fieldByNumber(38), 0, ""}},
                                               "from C:\\Games\\gta3.exe, GTA III 1.0, by quelltide-cli 1.0.0");
    EXPECT_EQ(preset, "; from C:\\Games\\gta3.exe, GTA III 1.0, by quelltide-cli 1.0.0\n"
                      "[limits]\n"
                      "peds = 200\n"
                      "[names]\n"
                      "hud.txd = Привет.TXD\n"
                      "txd.dir = models\\txd.dir\n"
                      "txd.img = \" lead\"\n"
                      "carcols.dat = \"\\\"q\\\" \\\\\"\n"
                      "default.dat = \"a\\x09b\\x7f\\x98\\xad\"\n"
                      "user.files = \"\"\n");
}

} // namespace
} // namespace quelltide
