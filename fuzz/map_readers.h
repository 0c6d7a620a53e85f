#pragma once

// What the fuzz targets of the game's formats share: a reader handed its
// bytes whole or in pieces of any size, the game's line reader watched read
// by read, and a sink that writes down every entry a reader hands on, each
// checked against where the reading stands. A target reads its input whole,
// and again in pieces, holding the two logs to each other, or against the
// model of the game's line reader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/map/byte_pieces.h"
#include "core/map/game_lines.h"
#include "core/map/map_load.h"
#include "fuzz/properties.h"
#include "tests/support/game_model_text.h"

namespace quelltide::fuzz {

// Where a reading stands.
struct Progress {
    std::uint64_t bytes = 0;     // handed to the reader so far
    std::uint64_t lineFeeds = 0; // among them
    // The game's line reader's reads so far, and the latest: its physical
    // line and its text, which lives while the read is read.
    std::uint64_t reads = 0;
    std::uint64_t line = 0;
    std::string_view text;
    int entriesThisRead = 0;
    int problemsThisRead = 0;
    bool finishing = false; // the reader was told the file ended
};

enum class Feed { Whole, InPieces };

// Hands `bytes` to `sink` as a file, whole or in pieces of 0 to 600 bytes
// that the bytes themselves choose, each in a heap block of exactly its size,
// freed once fed: a reader that reads past a piece, or keeps a view of one
// after it, meets AddressSanitizer. Stops when the sink wants no more, and
// finishes the file.
void feed(std::string_view bytes, ByteSink& sink, Feed how, Progress& progress);

// Between the game's line reader and a line file: each read is at most 255
// bytes, holds no byte that the reader makes a blank (nor a zero), starts
// with none of them, comes from a line no earlier than the read before, and
// none comes after the file stopped. Given the model's reading of the same
// bytes (tests/support/game_model_text.h), each read is the model's next.
class CheckedLines final : public GameLineSink {
public:
    CheckedLines(GameLineSink& file, Progress& progress, std::optional<testing::game::LineReader> model = {})
        : file_(file), progress_(progress), model_(model) {}

    bool line(const GameLine& line) override;
    // At the end of the reading: the model read no more, unless the file stopped.
    void checkEnd();

private:
    GameLineSink& file_;
    Progress& progress_;
    std::optional<testing::game::LineReader> model_;
    bool stopped_ = false;
};

// Every entry and problem a reader hands on, one a line of `text()`, in
// order. Each is checked where it says it stands: in the reader's own file;
// at the read being read (a line file: and at most one entry and two
// problems a read), or at a line handed over by then and no earlier than the
// one before (object.dat), or at an entry's start handed over by then and no
// earlier than the one before (a collision file); a problem of a text file's
// whole shape, at no line, once it ended. A path group's header gets
// an index exactly when its id lies in the path finder's table, and the
// first node that follows it names that index.
class EntryLog : public MapEntrySink {
public:
    enum class Places { OfReads, OfLines, OfBytes };
    EntryLog(std::string file, Progress& progress, Places places)
        : progress_(progress), file_(std::move(file)), places_(places) {}

    void define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<std::string_view> textures,
                std::optional<float> drawDistance, const LinePlace& place) override;
    void effect(std::optional<std::int32_t> id, const LinePlace& place) override;
    std::optional<std::int32_t> pathGroup(std::int32_t id, const LinePlace& place) override;
    void firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) override;
    void startObjectDat() override;
    void objectInfo(std::string_view name, const LinePlace& place) override;
    void tableEntry(GameTable table, const LinePlace& place) override;
    void collision(std::string_view name, const game::Box& box) override;
    void place(std::int32_t id, const Placement& placement, const LinePlace& place) override;
    void problem(DataProblem problem) override;

    const std::string& text() const { return text_; }
    // The entries handed on, problems aside.
    std::uint64_t entries() const { return entries_; }
    std::uint64_t problems() const { return problems_; }

protected:
    // Checks an entry's place, and starts its line of the log.
    void entry(std::string_view what, const LinePlace& place);
    void entry(std::string_view what);
    // The same for what is no entry, such as a level file's directive.
    void note(std::string_view what, const LinePlace& place);
    void add(std::string_view word);
    void add(std::int64_t number);
    // A float by its bits: the same value, not the same look.
    void add(float number);
    void add(const game::Vector& vector);

    Progress& progress_;

private:
    void checkPlace(const LinePlace& place);
    void startLine(std::string_view what);

    std::string file_;
    Places places_;
    std::string text_;
    std::uint64_t entries_ = 0;
    std::uint64_t problems_ = 0;
    std::uint64_t lastLine_ = 0;
    std::int64_t lastEntryStart_ = 0;
    std::optional<std::int32_t> pathIndex_;
};

// Whole and in pieces, a reading handed on the same: the first line that differs is told.
void checkSameLog(const std::string& whole, const std::string& inPieces);

// What a reading of a line file handed on, and the game's reads it took.
struct LineReading {
    std::string log;
    std::uint64_t reads;
};

// A line file's reading ends: the model read no more, and no more reads were
// taken than the bytes hold, nor more entries handed on than reads taken.
LineReading endOfLines(std::string_view bytes, CheckedLines& lines, const EntryLog& log, const Progress& progress);

// A line file's target: `read(bytes, how, againstModel)` reads it whole, and,
// as a further reading costs as much as the first and so does the model's,
// an input of an even length again in pieces, any other against the model.
template <class Read> void readWholeAndAgain(std::string_view bytes, Read read) {
    const bool inPieces = bytes.size() % 2 == 0;
    const LineReading whole = read(bytes, Feed::Whole, !inPieces);
    if (!inPieces) return;
    const LineReading again = read(bytes, Feed::InPieces, false);
    checkSameLog(whole.log, again.log);
    FUZZ_CHECK(whole.reads == again.reads);
}

// The physical lines of a file, counting its last even when empty.
std::uint64_t physicalLines(std::string_view bytes);

} // namespace quelltide::fuzz
