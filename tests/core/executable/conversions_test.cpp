/*
 * Checks the two directions between the bytes of a field and the text in its box: displayText
 * turns bytes into text, and saveBytes turns text into the bytes to write, with parseInteger
 * behind the integer fields. Fields are picked by number for their type and widths. The round
 * trips at the end join both directions and show what survives and what is lost.
 */
#include "core/executable/conversions.h"

#include <gtest/gtest.h>

#include "core/executable/failures.h"

namespace quelltide {
namespace {

const Field& int32Field() {
    return fieldByNumber(3);
}
const Field& int8Field() {
    return fieldByNumber(6);
}

// The lowest byte comes first: 01 02 03 04 is 0x04030201, which is 67305985.
TEST(DisplayText, ReadsFourByteIntegersLittleEndianTwosComplement) {
    const std::pair<Bytes, const char*> cases[] = {
        {{0x30, 0x75, 0x00, 0x00}, "30000"},       {{0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {{0x00, 0x00, 0x00, 0x80}, "-2147483648"}, {{0xFF, 0xFF, 0xFF, 0x7F}, "2147483647"},
        {{0x00, 0x00, 0x00, 0x00}, "0"},           {{0x01, 0x02, 0x03, 0x04}, "67305985"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(displayText(int32Field(), bytes), text);
}

// One-byte fields have no sign, so 0xFF shows as 255 where four bytes of 0xFF show as -1.
TEST(DisplayText, ReadsOneByteIntegersUnsigned) {
    EXPECT_EQ(displayText(int8Field(), {0xFF}), "255");
    EXPECT_EQ(displayText(int8Field(), {0x00}), "0");
    EXPECT_EQ(displayText(int8Field(), {0x6E}), "110");
}

// Bytes after the first zero are ignored, even when they are not zero themselves. A name that
// fills its field has no zero, and then the full read width is the text. A byte such as 0xFF comes
// through unconverted.
TEST(DisplayText, ReadsNamesUpToTheFirstZeroByte) {
    const Field& name = fieldByNumber(27);
    EXPECT_EQ(displayText(name, Bytes{'m', 'a', 'i', 'n', '.', 's', 'c', 'm', 0, 'x', 'y', 0, 0, 0, 0, 7}), "main.scm");
    EXPECT_EQ(displayText(name, Bytes(16, 0)), "");
    const Bytes full{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 0xFF};
    EXPECT_EQ(displayText(name, full), "ABCDEFGHIJKLMNO\xFF");
    EXPECT_EQ(displayText(fieldByNumber(28), Bytes(10, 'W')), std::string(10, 'W'));
}

struct IntegerCase {
    const char* text;
    std::int32_t value;
};

// Leading spaces, one optional sign, then decimal digits, or hex digits after $, x or 0x in either
// case. A leading zero does not mean octal: 010 is 10. Hex may fill all 32 bits and is read as
// two's complement before the sign applies, so $FFFFFFFF is -1 and -$FFFFFFFF is 1, while
// -$80000000 wraps back to INT32_MIN.
TEST(ParseInteger, AcceptsTheWholeGrammar) {
    const IntegerCase cases[] = {
        {"42", 42},
        {" 42", 42},
        {"   42", 42},
        {"+42", 42},
        {"-42", -42},
        {"-0", 0},
        {"0", 0},
        {"007", 7},
        {"010", 10},
        {"$1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"+$1F", 31},
        {" -x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0000000000002147483647", 2147483647},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$0FFFFFFFF", -1},
        {"0x000000000001", 1},
        {"-$10", -16},
        {"-$80000000", INT32_MIN},
        {"-$FFFFFFFF", 1},
        {"$abcdef", 0xABCDEF},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseInteger(text), value);
    }
}

// Spaces are allowed only in front, and a tab nowhere. Decimal must fit a signed 32-bit value, so
// 2147483648 is refused although $80000000 passes. Hex is limited by its value, not its digit
// count: $0FFFFFFFF is accepted, $100000000 is not.
TEST(ParseInteger, RefusesEverythingElseNamingTheWholeText) {
    const char* const cases[] = {
        "",           " ",    "   ",  "+",     "-",     "$",          "0x",          "-$",
        "x",          "42 ",  "4 2",  "1 000", "1,000", "1.0",        "1e3",         "\t42",
        "42\t",       "- 42", "+-42", "--42",  "++42",  "2147483648", "-2147483649", "99999999999999999999",
        "$100000000", "0x1G", "$-1",  "0b101", "abc",   "0x 1",       "$ 1",
    };
    for (const std::string text : cases) {
        SCOPED_TRACE(text);
        try {
            parseInteger(text);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value");
        }
    }
}

// The input bytes are Windows-1251, where 0xCF is П, and the message holds the same letters in
// UTF-8.
TEST(ParseInteger, ErrorMessageShowsTheTextThroughWindows1251) {
    try {
        parseInteger("\xCF\xF0\xE8\xE2\xE5\xF2");
        FAIL();
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'Привет' is not a valid integer value");
    }
}

TEST(SaveBytes, WritesIntegersAsLittleEndianTwosComplement) {
    EXPECT_EQ(saveBytes(int32Field(), "30000"), (Bytes{0x30, 0x75, 0x00, 0x00}));
    EXPECT_EQ(saveBytes(int32Field(), "-1"), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(saveBytes(int32Field(), "$80000000"), (Bytes{0x00, 0x00, 0x00, 0x80}));
}

// The text is parsed as a 32-bit integer and then cut, with no range error: 300 is 0x12C and
// leaves 0x2C.
TEST(SaveBytes, KeepsOnlyTheLowByteOfAOneByteField) {
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"110", 0x6E}, {"255", 0xFF}, {"256", 0x00}, {"300", 0x2C}, {"-1", 0xFF}, {"-2147483648", 0x00}, {"$1FF", 0xFF},
    };
    for (const auto& [text, byte] : cases)
        EXPECT_EQ(saveBytes(int8Field(), text), Bytes{byte}) << text;
}

// An empty box is an error, not a zero.
TEST(SaveBytes, RefusesAnIntegerFieldTextThatIsNotAnInteger) {
    EXPECT_THROW(saveBytes(int32Field(), "abc"), ConvertError);
    EXPECT_THROW(saveBytes(int8Field(), ""), ConvertError);
}

// The result always has the write width, which can be less than the read width. A longer text is
// cut silently and gets no closing zero: field 23 keeps the first 12 of 20 letters.
TEST(SaveBytes, PadsNamesWithZerosOrCutsThemToTheWriteWidth) {
    const Field& gta3Dat = fieldByNumber(25); // writes 14 of the 16 bytes it reads
    EXPECT_EQ(saveBytes(gta3Dat, "main.scm"), (Bytes{'m', 'a', 'i', 'n', '.', 's', 'c', 'm', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(saveBytes(gta3Dat, ""), Bytes(14, 0));
    EXPECT_EQ(saveBytes(fieldByNumber(23), "ABCDEFGHIJKLMNOPQRST"),
              (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}));
    EXPECT_EQ(saveBytes(fieldByNumber(28), "WEAPON.DAT"), (Bytes{'W', 'E', 'A', 'P', 'O', 'N', '.', 'D', 'A', 'T'}));
    // Bytes above 0x7F are stored as they are, one byte per character.
    EXPECT_EQ(saveBytes(fieldByNumber(18), "\x80\xFF 1"),
              (Bytes{0x80, 0xFF, ' ', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RoundTrip, EveryOneByteValueSurvivesDisplayThenSave) {
    for (int value = 0; value < 256; ++value) {
        const Bytes bytes{static_cast<std::uint8_t>(value)};
        EXPECT_EQ(saveBytes(int8Field(), displayText(int8Field(), bytes)), bytes);
    }
}

TEST(RoundTrip, FourBytePatternsSurviveDisplayThenSave) {
    // Every value of each byte position, with the others set to edge patterns.
    for (const std::uint8_t other : {0x00, 0x7F, 0x80, 0xFF}) {
        for (int position = 0; position < 4; ++position) {
            for (int value = 0; value < 256; ++value) {
                // Round brackets make four copies of other; braces would make a vector of the two
                // values.
                Bytes bytes(4, other);
                bytes[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value);
                EXPECT_EQ(saveBytes(int32Field(), displayText(int32Field(), bytes)), bytes);
            }
        }
    }
}

// Display stops at the first zero, so x and y are lost and saved as zeros. The result has 14 bytes
// for the 16 read: 0xAA and 0xBB lie beyond the write width and are not part of it.
TEST(RoundTrip, ANameSavedUnchangedClearsBytesAfterItsFirstZero) {
    const Field& name = fieldByNumber(27);
    const Bytes read{'m', 'a', 'i', 'n', '.', 's', 'c', 'm', 0, 'x', 'y', 0, 0, 0, 0xAA, 0xBB};
    EXPECT_EQ(saveBytes(name, displayText(name, read)),
              (Bytes{'m', 'a', 'i', 'n', '.', 's', 'c', 'm', 0, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace quelltide
