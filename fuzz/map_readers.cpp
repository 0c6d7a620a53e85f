#include "fuzz/map_readers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/text/utf8.h"
#include "fuzz/properties.h"

namespace quelltide::fuzz {

namespace {

// FNV-1a: the pieces follow every byte of the input.
std::uint32_t hashOf(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Mostly pieces of a few bytes, which cut every step of a reader's state in
// two, now and then an empty one, and some longer than the game's line.
std::size_t nextPieceSize(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::uint32_t size = state >> 4;
    switch (state % 8) {
    case 0: return 0;
    case 1:
    case 2:
    case 3: return 1 + size % 3;
    case 4:
    case 5:
    case 6: return 1 + size % 64;
    default: return 1 + size % 600;
    }
}

std::uint64_t lineFeedsIn(std::string_view bytes) {
    std::uint64_t count = 0;
    for (const char c : bytes)
        count += c == '\n' ? 1 : 0;
    return count;
}

void handOver(std::string_view piece, Progress& progress) {
    progress.bytes += piece.size();
    progress.lineFeeds += lineFeedsIn(piece);
}

// Most tokens are ASCII, which needs no look at the rest of UTF-8's rules.
bool isValidToken(std::string_view token) {
    bool ascii = true;
    for (const char c : token)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii || isValidUtf8(token);
}

// Whether a byte can stand in a read: the game's line reader makes every other a
// blank, and a zero ends the read.
bool readKeeps(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != ',';
}

} // namespace

void feed(std::string_view bytes, ByteSink& sink, Feed how, Progress& progress) {
    if (how == Feed::Whole) {
        handOver(bytes, progress);
        sink.feed(bytes);
        progress.finishing = true;
        sink.finish();
        return;
    }
    std::uint32_t state = hashOf(bytes) | 1u;
    while (!bytes.empty()) {
        const std::size_t size = std::min(nextPieceSize(state), bytes.size());
        const std::unique_ptr<char[]> block(new char[size]);
        std::memcpy(block.get(), bytes.data(), size);
        bytes.remove_prefix(size);
        const std::string_view piece(block.get(), size);
        handOver(piece, progress);
        if (!sink.feed(piece)) break;
    }
    progress.finishing = true;
    sink.finish();
}

bool CheckedLines::line(const GameLine& line) {
    FUZZ_CHECK(!stopped_);
    FUZZ_CHECK(line.text.size() <= kGameLineBytes);
    for (const char c : line.text)
        FUZZ_CHECK(readKeeps(c));
    FUZZ_CHECK(line.text.empty() || line.text.front() != ' ');
    // A read starts in a line handed over, no earlier than the read before.
    FUZZ_CHECK(line.number >= std::max<std::uint64_t>(progress_.line, 1));
    FUZZ_CHECK(line.number <= progress_.lineFeeds + 1);
    FUZZ_CHECK(!line.split || line.number == progress_.line);
    if (model_) {
        const std::optional<testing::game::DataLine> expected = model_->next();
        FUZZ_CHECK(expected && expected->text == line.text && expected->physicalLine == line.number);
    }
    ++progress_.reads;
    progress_.line = line.number;
    progress_.text = line.text;
    progress_.entriesThisRead = 0;
    progress_.problemsThisRead = 0;
    stopped_ = !file_.line(line);
    progress_.text = {};
    return !stopped_;
}

void CheckedLines::checkEnd() {
    if (model_ && !stopped_) FUZZ_CHECK(!model_->next());
}

void EntryLog::checkPlace(const LinePlace& place) {
    FUZZ_CHECK(place.file == file_);
    FUZZ_CHECK(places_ != Places::OfBytes);
    FUZZ_CHECK(place.line >= 1 && place.line >= lastLine_);
    FUZZ_CHECK(place.line <= progress_.lineFeeds + 1);
    if (places_ == Places::OfReads) FUZZ_CHECK(progress_.reads > 0 && place.line == progress_.line);
    lastLine_ = place.line;
}

void EntryLog::startLine(std::string_view what) {
    if (!text_.empty()) text_ += '\n';
    text_ += what;
}

void EntryLog::entry(std::string_view what, const LinePlace& place) {
    checkPlace(place);
    entry(what);
    add(static_cast<std::int64_t>(place.line));
}

void EntryLog::entry(std::string_view what) {
    ++entries_;
    if (places_ == Places::OfReads) FUZZ_CHECK(++progress_.entriesThisRead <= 1);
    startLine(what);
}

void EntryLog::note(std::string_view what, const LinePlace& place) {
    checkPlace(place);
    startLine(what);
    add(static_cast<std::int64_t>(place.line));
}

void EntryLog::add(std::string_view word) {
    text_ += ' ';
    text_ += word;
}

void EntryLog::add(std::int64_t number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void EntryLog::add(float number) {
    std::uint32_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    add(static_cast<std::int64_t>(bits));
}

void EntryLog::add(const game::Vector& vector) {
    add(vector.x);
    add(vector.y);
    add(vector.z);
}

void EntryLog::define(ModelKind kind, std::int32_t id, std::string_view name, std::optional<std::string_view> textures,
                      std::optional<float> drawDistance, const LinePlace& place) {
    // A name is a word of the line: never empty, never with a blank; so is a dictionary's.
    FUZZ_CHECK(!name.empty() && name.find(' ') == std::string_view::npos);
    FUZZ_CHECK(!textures || (!textures->empty() && textures->find(' ') == std::string_view::npos));
    entry("define", place);
    add(static_cast<std::int64_t>(kind));
    add(std::int64_t{id});
    add(name);
    if (textures) add(*textures);
    if (drawDistance) add(*drawDistance);
}

void EntryLog::effect(std::optional<std::int32_t> id, const LinePlace& place) {
    entry("effect", place);
    if (id) add(std::int64_t{*id});
}

std::optional<std::int32_t> EntryLog::pathGroup(std::int32_t id, const LinePlace& place) {
    entry("path-group", place);
    add(std::int64_t{id});
    pathIndex_.reset();
    if (id >= 0 && id < game::kPathGroups) pathIndex_ = id;
    return pathIndex_;
}

void EntryLog::firstPathNode(PathGroups::Kind kind, std::int32_t index, std::int8_t type) {
    FUZZ_CHECK(pathIndex_ && *pathIndex_ == index);
    pathIndex_.reset();
    entry("first-node");
    add(static_cast<std::int64_t>(kind));
    add(std::int64_t{index});
    add(std::int64_t{type});
}

void EntryLog::startObjectDat() {
    FUZZ_CHECK(text_.empty());
    entry("object-dat");
}

void EntryLog::objectInfo(std::string_view name, const LinePlace& place) {
    entry("object-info", place);
    add(name);
}

void EntryLog::tableEntry(GameTable table, const LinePlace& place) {
    entry("table", place);
    add(static_cast<std::int64_t>(table));
}

void EntryLog::collision(std::string_view name, const game::Box& box) {
    FUZZ_CHECK(places_ == Places::OfBytes);
    entry("collision");
    add(name);
    add(box.min);
    add(box.max);
}

void EntryLog::place(std::int32_t id, const Placement& placement, const LinePlace& place) {
    entry("place", place);
    add(std::int64_t{id});
    add(placement.position);
    add(placement.axis);
    add(placement.w);
}

void EntryLog::problem(DataProblem problem) {
    FUZZ_CHECK(isValidToken(problem.token));
    if (places_ == Places::OfBytes) {
        // At the start of an entry handed over, no earlier than the one before.
        FUZZ_CHECK(problem.file == file_ && problem.line == 0);
        FUZZ_CHECK(problem.number >= lastEntryStart_ && static_cast<std::uint64_t>(problem.number) < progress_.bytes);
        lastEntryStart_ = problem.number;
    } else if (problem.line == 0) {
        FUZZ_CHECK(problem.file == file_ && progress_.finishing);
    } else {
        checkPlace({problem.file, problem.line});
        if (places_ == Places::OfReads) FUZZ_CHECK(++progress_.problemsThisRead <= 2);
    }
    ++problems_;
    startLine("problem");
    add(static_cast<std::int64_t>(problem.kind));
    add(static_cast<std::int64_t>(problem.line));
    add(problem.token);
    add(problem.number);
}

void checkSameLog(const std::string& whole, const std::string& inPieces) {
    if (whole == inPieces) return;
    // The first entry that differs: where the two part, or past the last of
    // the one that handed on fewer.
    std::size_t start = 0;
    std::size_t entry = 1;
    for (std::size_t i = 0; i < whole.size() && i < inPieces.size() && whole[i] == inPieces[i]; ++i)
        if (whole[i] == '\n') {
            start = i + 1;
            ++entry;
        }
    const auto entryAt = [](const std::string& log, std::size_t from) {
        return from > log.size() ? std::string("(none)") : log.substr(from, log.find('\n', from) - from);
    };
    std::string first = entryAt(whole, start);
    std::string second = entryAt(inPieces, start);
    if (first == second) {
        start += first.size() + 1;
        ++entry;
        first = entryAt(whole, start);
        second = entryAt(inPieces, start);
    }
    std::fprintf(stderr, "entry %zu whole:     %s\nentry %zu in pieces: %s\n", entry, first.c_str(), entry,
                 second.c_str());
    FUZZ_CHECK(whole == inPieces);
}

LineReading endOfLines(std::string_view bytes, CheckedLines& lines, const EntryLog& log, const Progress& progress) {
    lines.checkEnd();
    FUZZ_CHECK(log.entries() <= progress.reads);
    FUZZ_CHECK(progress.reads <= physicalLines(bytes) + bytes.size() / kGameLineBytes);
    return {log.text(), progress.reads};
}

std::uint64_t physicalLines(std::string_view bytes) {
    return lineFeedsIn(bytes) + 1;
}

} // namespace quelltide::fuzz
