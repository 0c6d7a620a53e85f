// The game's line reader: reads of at most 255 bytes, the rest of a longer
// line read as a line of its own; control bytes, high bytes and commas made
// blanks; text mode's CR LF; the same reads however the bytes arrive.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/map/byte_pieces.h"
#include "core/map/game_lines.h"
#include "core/platform/errors.h"
#include "tests/support/fake_file_system.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;

struct Read {
    std::string text;
    std::uint64_t number;
    bool split;

    bool operator==(const Read& other) const {
        return text == other.text && number == other.number && split == other.split;
    }
};

void PrintTo(const Read& read, std::ostream* out) {
    *out << read.number << ": '" << read.text << "'" << (read.split ? " (split)" : "");
}

// Keeps every read, and wants no more after `stopAfter` of them.
class RecordingReads final : public GameLineSink {
public:
    explicit RecordingReads(std::size_t stopAfter = SIZE_MAX) : stopAfter_(stopAfter) {}
    bool line(const GameLine& line) override {
        reads.push_back({std::string(line.text), line.number, line.split});
        return reads.size() < stopAfter_;
    }
    std::vector<Read> reads;

private:
    std::size_t stopAfter_;
};

enum class Mode { Text, Binary };

// The reads of `bytes`, handed over in pieces of `piece` bytes.
std::vector<Read> readsOf(std::string_view bytes, Mode mode = Mode::Binary, std::size_t piece = SIZE_MAX) {
    RecordingReads recording;
    GameLineReader reader(recording);
    TextMode text(reader);
    ByteSink& sink = mode == Mode::Text ? static_cast<ByteSink&>(text) : reader;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        sink.feed(bytes.substr(at, piece));
    sink.finish();
    return recording.reads;
}

TEST(GameLines, AreWhatTheGamesLoadersSeeOfEachRead) {
    const struct {
        const char* bytes;
        std::vector<Read> reads;
    } cases[] = {
        {"", {}},
        {"objs\nend", {{"objs ", 1, false}, {"end", 2, false}}},
        {"\n\n", {{"", 1, false}, {"", 2, false}}},
        // Leading blanks go; those at the end stay, the line feed's among them.
        {"  \t1, box ,\t\n", {{"1  box    ", 1, false}}},
        // Every byte below 0x20, every byte from 0x80 and every comma is a blank.
        {"a\x01"
         "b\x7f"
         "c\x80"
         "d\xff"
         "e,f\x1a"
         "g",
         {{"a b\x7f"
           "c d e f g",
           1, false}}},
        // Binary mode: a CR is a byte of the line, and a blank.
        {"IDE a\r\nIPL b\r\n", {{"IDE a  ", 1, false}, {"IPL b  ", 2, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readsOf(c.bytes), c.reads) << c.bytes;
    // A zero byte ends what the loaders see of a read; the read goes on to the line feed.
    EXPECT_EQ(readsOf(std::string("ab\0cd\nef", 8)), (std::vector<Read>{{"ab", 1, false}, {"ef", 2, false}}));
}

TEST(GameLines, InTextModeReadCrLfAsLfAndKeepAStrayCr) {
    EXPECT_EQ(readsOf("IDE a\r\nIPL b\rc\r\r\n", Mode::Text),
              (std::vector<Read>{{"IDE a ", 1, false}, {"IPL b c  ", 2, false}}));
    // A CR at the very end stays too.
    EXPECT_EQ(readsOf("x\r", Mode::Text), (std::vector<Read>{{"x ", 1, false}}));
}

TEST(GameLines, ReadTheRestOfALineLongerThan255BytesAsALineOfItsOwn) {
    const std::string comment = "#" + std::string(254, 'c'); // 255 bytes
    const std::string instance = "1000 box 0 0 0 1 1 1 0 0 0 1";
    EXPECT_EQ(readsOf(comment + instance + "\nend\n"),
              (std::vector<Read>{{comment, 1, false}, {instance + " ", 1, true}, {"end ", 2, false}}));
    // 255 blanks, then a line: the first read keeps nothing.
    EXPECT_EQ(readsOf(std::string(255, ' ') + "inst\n"), (std::vector<Read>{{"", 1, false}, {"inst ", 1, true}}));
    // Exactly 255 bytes and the line feed: the line feed is a read of its own.
    EXPECT_EQ(readsOf(std::string(255, 'x') + "\ny"),
              (std::vector<Read>{{std::string(255, 'x'), 1, false}, {"", 1, true}, {"y", 2, false}}));
    // 254 bytes and the line feed fit one read.
    EXPECT_EQ(readsOf(std::string(254, 'x') + "\n"), (std::vector<Read>{{std::string(254, 'x') + " ", 1, false}}));
    // In text mode a CR LF counts as one byte of the 255.
    EXPECT_EQ(readsOf(std::string(254, 'x') + "\r\n", Mode::Text),
              (std::vector<Read>{{std::string(254, 'x') + " ", 1, false}}));
    EXPECT_EQ(readsOf(std::string(600, 'x')).size(), 3u);
}

TEST(GameLines, AreTheSameWhateverPiecesTheBytesComeIn) {
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes +=
            std::string(static_cast<std::size_t>(i * 17 % 300), 'a' + i % 26) + (i % 3 ? "\r\n" : "\n") + "\r,\x90";
    for (const Mode mode : {Mode::Text, Mode::Binary}) {
        const std::vector<Read> whole = readsOf(bytes, mode);
        for (const std::size_t piece : {1u, 2u, 254u, 255u, 256u, 4096u})
            EXPECT_EQ(readsOf(bytes, mode, piece), whole) << "pieces of " << piece;
    }
}

TEST(GameLines, StopWhenTheLoaderStopsReading) {
    RecordingReads recording(2);
    GameLineReader reader(recording);
    EXPECT_FALSE(reader.feed("a\nb\nc\nd\n"));
    EXPECT_FALSE(reader.feed("e\n"));
    reader.finish();
    EXPECT_EQ(recording.reads.size(), 2u);
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(GameLinesOfAFile, AreTheReadsOfItsBytesWhateverTheFileMovesAtATime) {
    // Longer than a piece of reading, with a line across the end of the first piece.
    std::string text;
    for (int i = 0; text.size() < 200000; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    const std::vector<Read> expected = readsOf(text);
    for (const bool shortRead : {false, true}) {
        FakeFileSystem fileSystem;
        fileSystem.files["big.ipl"] = bytesOf(text);
        // The fake moves one byte less than asked at its third call: the second read.
        if (shortRead) fileSystem.fault = FakeFileSystem::failing(2, std::nullopt);
        RecordingReads recording;
        GameLineReader reader(recording);
        feedAll(*fileSystem.openReadOnly("big.ipl"), reader);
        EXPECT_EQ(recording.reads, expected) << (shortRead ? "with a short read" : "");
    }
}

TEST(GameLinesOfAFile, StopReadingWhenTheLoaderWantsNoMore) {
    FakeFileSystem fileSystem;
    fileSystem.files["level.dat"] = bytesOf("a\nEXIT\n" + std::string(300000, 'z'));
    RecordingReads recording(2);
    GameLineReader reader(recording);
    feedAll(*fileSystem.openReadOnly("level.dat"), reader);
    EXPECT_EQ(recording.reads.size(), 2u);
    EXPECT_EQ(std::count_if(fileSystem.calls.begin(), fileSystem.calls.end(),
                            [](const std::string& call) { return call.rfind("read ", 0) == 0; }),
              1);
}

TEST(GameLinesOfAFile, PassOnAnIoErrorOfARead) {
    FakeFileSystem fileSystem;
    fileSystem.files["x.ide"] = bytesOf("objs\n");
    fileSystem.fault = FakeFileSystem::failing(1, 23);
    RecordingReads recording;
    GameLineReader reader(recording);
    try {
        feedAll(*fileSystem.openReadOnly("x.ide"), reader);
        ADD_FAILURE() << "the read failed quietly";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 23);
    }
}

} // namespace
} // namespace quelltide
