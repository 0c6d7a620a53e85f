// Cutting data files into lines and lines into words: the same lines however
// the bytes arrive, a bounded line of any length, and the small grammars of
// the words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/map/data_lines.h"
#include "core/platform/errors.h"
#include "core/text/windows1251.h"
#include "tests/support/fake_file_system.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;

// Holds its own copy of the text, so that lines can be compared after the reader's call has
// returned.
struct SeenLine {
    std::string text;
    std::uint64_t number;
    bool cut;

    bool operator==(const SeenLine& other) const {
        return text == other.text && number == other.number && cut == other.cut;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SeenLine. Without it a failed comparison would print raw bytes.
void PrintTo(const SeenLine& line, std::ostream* out) {
    *out << line.number << ": '" << line.text << "'" << (line.cut ? " (cut)" : "");
}

// Keeps every line, and wants no more after `stopAfter` of them.
class RecordingLines : public LineReader {
public:
    explicit RecordingLines(std::size_t stopAfter = SIZE_MAX) : stopAfter_(stopAfter) {}
    bool line(const DataLine& line) override {
        lines.push_back({std::string(line.text), line.number, line.cut});
        // The line is stored before the count is compared, so the line that ends the reading is
        // kept too: with 2, the first call returns true and the second false.
        return lines.size() < stopAfter_;
    }
    std::vector<SeenLine> lines;

private:
    std::size_t stopAfter_;
};

// Splits the text in one go. The tests that cut the input into pieces or read it from a file take
// this result as their reference.
std::vector<SeenLine> linesOf(std::string_view text) {
    RecordingLines recording;
    readLines(text, recording);
    return recording.lines;
}

// Exactly as long as a line may be, so one more byte is the first that gets cut.
const std::string kLongest(kMaxLineLength, 'x');

// A break ends a line and does not start another, so "a\n" is one line and an empty text has none.
// A CR at the very end of the text is dropped as if its LF had followed.
TEST(LineSplitter, EndsLinesAtLfWithOrWithoutCr) {
    const struct {
        std::string text;
        std::vector<SeenLine> lines;
    } cases[] = {
        {"", {}},
        {"a", {{"a", 1, false}}},
        {"a\n", {{"a", 1, false}}},
        {"a\r\nb", {{"a", 1, false}, {"b", 2, false}}},
        {"a\r\nb\r\n", {{"a", 1, false}, {"b", 2, false}}},
        {"\n\n", {{"", 1, false}, {"", 2, false}}},
        {"a\n\r\n", {{"a", 1, false}, {"", 2, false}}},
        // Only the CR of a line break belongs to it: others stay in the line, as blanks for the words.
        {"a\rb\n", {{"a\rb", 1, false}}},
        {"a\r\r\n", {{"a\r", 1, false}}},
        {"a\r", {{"a", 1, false}}},
        {std::string("a\0b\n", 4), {{std::string("a\0b", 3), 1, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << ::testing::PrintToString(c.text);
}

TEST(LineSplitter, KeepsTheStartOfALongLineAndCountsItAsOne) {
    // A CR just past the limit cannot be judged until the next byte is seen. Followed by LF it
    // belongs to the break and the line is whole; followed by another CR it was content, and the
    // line counts as cut. However many bytes are dropped, the next line is still number 2.
    const struct {
        std::string text;
        std::vector<SeenLine> lines;
    } cases[] = {
        {kLongest + "\n", {{kLongest, 1, false}}},
        {kLongest + "\r\n", {{kLongest, 1, false}}},
        {kLongest, {{kLongest, 1, false}}},
        {kLongest + "y\nz", {{kLongest, 1, true}, {"z", 2, false}}},
        {kLongest + "y\r\nz", {{kLongest, 1, true}, {"z", 2, false}}},
        {kLongest + "\r\r\n", {{kLongest, 1, true}}},
        {kLongest + std::string(100000, 'y') + "\nz\n", {{kLongest, 1, true}, {"z", 2, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text.size() << " bytes";
}

// A piece may end anywhere: in a line break, between CR and LF, past the bytes a line keeps.
TEST(LineSplitter, GivesTheSameLinesWhereverThePiecesEnd) {
    const std::string texts[] = {
        "inst\r\n1, a, 0\r\nend\r\n",
        "x\n\ny\r\n\r\nz",
        kLongest + "\r\n" + kLongest + "yy\r\nshort\n" + kLongest + "\r",
    };
    for (const std::string& text : texts) {
        const std::vector<SeenLine> whole = linesOf(text);
        for (std::size_t first = 0; first <= text.size(); ++first) {
            // The first cut visits each position, while the second moves in steps of 7 to keep the
            // number of runs down. Equal cuts make the middle piece empty, which must change
            // nothing.
            for (std::size_t second = first; second <= text.size(); second += 7) {
                RecordingLines recording;
                LineSplitter splitter(recording);
                splitter.feed(std::string_view(text).substr(0, first));
                splitter.feed(std::string_view(text).substr(first, second - first));
                splitter.feed(std::string_view(text).substr(second));
                // Delivers the last line when no LF ended it, and settles a CR still waiting at
                // the end, as in the third text.
                splitter.finish();
                ASSERT_EQ(recording.lines, whole) << "pieces end at " << first << " and " << second;
            }
        }
    }
}

TEST(LineSplitter, StopsWhenTheReaderWantsNoMoreLines) {
    RecordingLines recording(2);
    LineSplitter splitter(recording);
    EXPECT_TRUE(splitter.feed("a\nb"));
    // The LF completes "b", the second line, and the reader declines more. The rest of the piece
    // is dropped, later pieces are refused too, and finish does not hand out a leftover line.
    EXPECT_FALSE(splitter.feed("\nc\nd"));
    EXPECT_FALSE(splitter.feed("e\n"));
    splitter.finish();
    EXPECT_EQ(recording.lines, (std::vector<SeenLine>{{"a", 1, false}, {"b", 2, false}}));
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(LinesOfAFile, AreTheLinesOfItsBytesWhateverTheReadsMove) {
    // Longer than a piece of reading, with a line across the end of the first piece.
    std::string text;
    for (int i = 0; text.size() < 200000; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    const std::vector<SeenLine> expected = linesOf(text);

    for (const bool shortRead : {false, true}) {
        FakeFileSystem fileSystem;
        fileSystem.files["big.ipl"] = bytesOf(text);
        // The fake moves one byte less than asked at its third call: the second read.
        if (shortRead) fileSystem.fault = FakeFileSystem::failing(2, std::nullopt);
        RecordingLines recording;
        readLines(*fileSystem.openReadOnly("big.ipl"), recording);
        // A read that returns less than asked is not the end of the file: reading goes on from
        // where it stopped, without losing or repeating a byte.
        EXPECT_EQ(recording.lines, expected) << (shortRead ? "with a short read" : "");
    }
}

TEST(LinesOfAFile, StopReadingWhenTheReaderWantsNoMore) {
    FakeFileSystem fileSystem;
    fileSystem.files["object.dat"] = bytesOf("a\n*\n" + std::string(300000, 'z'));
    RecordingLines recording(2);
    readLines(*fileSystem.openReadOnly("object.dat"), recording);
    EXPECT_EQ(recording.lines.size(), 2u);
    // Both wanted lines are in the first piece, so one read is enough and the long rest of the
    // file is left alone.
    EXPECT_EQ(std::count_if(fileSystem.calls.begin(), fileSystem.calls.end(),
                            [](const std::string& call) { return call.rfind("read ", 0) == 0; }),
              1);
}

TEST(LinesOfAFile, PassOnAnIoErrorOfARead) {
    FakeFileSystem fileSystem;
    fileSystem.files["x.ide"] = bytesOf("objs\n");
    // Call 0 is the opening, so index 1 is the first read. Its code must arrive unchanged.
    fileSystem.fault = FakeFileSystem::failing(1, 23);
    RecordingLines recording;
    try {
        readLines(*fileSystem.openReadOnly("x.ide"), recording);
        ADD_FAILURE() << "the read failed quietly";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 23);
    }
}

std::vector<std::string> wordsOf(std::string_view text, Separators separators = Separators::Blanks) {
    std::vector<std::string> words;
    Words cursor(text, separators);
    // The loop ends at the first empty optional. Words are copied out of the text as they come.
    while (const auto word = cursor.next())
        words.emplace_back(*word);
    return words;
}

TEST(Words, AreSeparatedBySpacesTabsCommasAndStrayCrs) {
    using List = std::vector<std::string>;
    // A run of separators counts as one, so two commas do not make an empty word. A value left out
    // in a line therefore moves the later ones forward.
    EXPECT_EQ(wordsOf("1, a,\t2.5 ,,3"), (List{"1", "a", "2.5", "3"}));
    EXPECT_EQ(wordsOf(" \t,\r\v\f"), List{});
    EXPECT_EQ(wordsOf("a\rb"), (List{"a", "b"}));
    EXPECT_EQ(wordsOf("\xC0\xFF,\x01"), (List{"\xC0\xFF", "\x01"})) << "any other byte is part of a word";
    // With Separators::Spaces a comma is part of the word, but a blank still splits a path in two.
    EXPECT_EQ(wordsOf("IDE DATA\\my maps,1.ide", Separators::Spaces), (List{"IDE", "DATA\\my", "maps,1.ide"}));
}

TEST(Words, RestIsWhatFollowsTheWordsTaken) {
    Words words("IPL \t DATA\\MAPS\\my map.ipl", Separators::Spaces);
    words.next();
    // The blanks before the remainder are skipped and those inside it kept, so a path with spaces
    // comes out whole where next() would stop at "my".
    EXPECT_EQ(words.rest(), "DATA\\MAPS\\my map.ipl");
}

TEST(Words, CommentsAndOuterBlanksComeOff) {
    // The cut is at the first mark, and the blank before it stays. Removing that is left to
    // trimmed.
    EXPECT_EQ(withoutComment("1, a # note # more", '#'), "1, a ");
    EXPECT_EQ(withoutComment("name ; x", ';'), "name ");
    EXPECT_EQ(trimmed(" \t a b \r"), "a b");
    EXPECT_EQ(trimmed(", a ,"), ", a ,") << "commas are words' separators, not the line's edges";
}

TEST(ModelIds, AreDecimalDigitsUpToTheLargest32BitInteger) {
    // Leading zeros are harmless, so the number of digits cannot serve as the limit. The value
    // with twenty nines exceeds even 64 bits, so the range must be checked while the digits are
    // added up. Signs are refused, unlike in isDecimalNumber.
    const struct {
        std::string_view word;
        std::optional<std::int32_t> id;
    } cases[] = {
        {"0", 0},
        {"1200", 1200},
        {"007", 7},
        {"2147483647", 2147483647},
        {"00000000002147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseModelId(c.word), c.id) << c.word;
}

// A digit is needed on at least one side of the point, and an exponent needs digits of its own.
// The words nan and inf and hexadecimal forms are refused although strtod would accept them.
TEST(Numbers, AreDecimalWithPointAndExponent) {
    for (const std::string_view number : {"0", "-12.5", "+3", "1.", ".5", "-.5", "1e3", "1.5E-3", "2e+10", "000.000"})
        EXPECT_TRUE(isDecimalNumber(number)) << number;
    for (const std::string_view other :
         {"", "-", ".", "e3", "1e", "1e+", "1.2.3", "1,5", "nan", "inf", "0x1A", "1f", "--1", "1e3.5", "\xB5"})
        EXPECT_FALSE(isDecimalNumber(other)) << other;
}

} // namespace
} // namespace quelltide
