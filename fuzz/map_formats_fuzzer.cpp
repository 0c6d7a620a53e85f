// The readers of the map formats on any text. The input is up to four files
// apart by kFileBreak: an IDE file, object.dat and an IPL file, read in that
// order as the game reads them, and the lines of a level file. Properties:
// no more instances and problems than lines, each problem on a line of its
// file, in order, in UTF-8; the same result when the same text is read
// again, however the reads cut it and whether its lines end in LF or CRLF
// (inputs of even length); object.dat moves instances between pools but
// never changes their number (a half of the other inputs).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/data_lines.h"
#include "core/map/map_formats.h"
#include "core/text/utf8.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;

constexpr std::string_view kFileBreak = "\n@@\n";
constexpr std::string_view kCrlfFileBreak = "\r\n@@\r\n";
enum InputFile { Ide, ObjectDat, Ipl, Level, kInputFiles };
using InputFiles = std::array<std::string_view, kInputFiles>;

InputFiles splitFiles(std::string_view input, std::string_view fileBreak) {
    InputFiles files{};
    for (std::size_t file = 0; file < kInputFiles; ++file) {
        const std::size_t end = file + 1 < kInputFiles ? input.find(fileBreak) : std::string_view::npos;
        files[file] = input.substr(0, end);
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + fileBreak.size());
    }
    return files;
}

// A file whose reads move the sizes of a fixed pseudo-random run, from 1 byte up.
class PieceFile final : public PlatformFile {
public:
    PieceFile(std::string_view text, std::uint32_t seed) : text_(text), state_(seed | 1) {}

    std::uint64_t size() override { return text_.size(); }
    void seek(std::uint32_t offset) override { at_ = std::min<std::size_t>(offset, text_.size()); }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        const std::size_t moved = std::min({count, text_.size() - at_, std::size_t{1} + state_ % 97});
        std::copy_n(text_.data() + at_, moved, buffer);
        at_ += moved;
        return moved;
    }
    std::size_t write(const std::uint8_t*, std::size_t) override { return 0; }
    void flush() override {}
    void close() override {}

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::uint32_t state_;
};

struct Result {
    PoolCounts placed;
    DataProblems problems;
};

bool operator==(const Result& a, const Result& b) {
    const auto same = [](const DataProblem& x, const DataProblem& y) {
        return x.kind == y.kind && x.file == y.file && x.line == y.line && x.token == y.token;
    };
    return a.placed == b.placed && a.problems.omitted() == b.problems.omitted() &&
           std::equal(a.problems.kept().begin(), a.problems.kept().end(), b.problems.kept().begin(),
                      b.problems.kept().end(), same);
}

enum class Reading { Whole, InPieces };

void readFile(std::string_view text, LineReader& reader, Reading reading) {
    if (reading == Reading::Whole) return readLines(text, reader);
    PieceFile file(text, static_cast<std::uint32_t>(text.size()));
    readLines(file, reader);
}

Result load(const InputFiles& files, Reading reading, bool withObjectDat = true) {
    MapModels models;
    Result result;
    DataProblems& problems = result.problems;
    IdeReader ide(models, problems, "ide");
    readFile(files[Ide], ide, reading);
    if (withObjectDat) {
        ObjectDatReader objectDat(models, problems, "object.dat");
        readFile(files[ObjectDat], objectDat, reading);
    }
    IplReader ipl(models, result.placed, problems, "ipl");
    readFile(files[Ipl], ipl, reading);
    FUZZ_CHECK(problems.omitted() == 0 || problems.kept().size() == DataProblems::kKept);
    return result;
}

std::uint64_t lineCount(std::string_view text) {
    std::uint64_t breaks = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        ++breaks;
    return breaks + (text.empty() || text.back() == '\n' ? 0 : 1);
}

void checkBounds(const Result& result, const InputFiles& files) {
    std::array<std::uint64_t, kInputFiles> lines{};
    for (std::size_t file = 0; file < kInputFiles; ++file)
        lines[file] = lineCount(files[file]);
    FUZZ_CHECK(result.placed.total() <= lines[Ipl]);
    std::uint64_t previousLine = 0;
    std::string previousFile;
    std::uint64_t cut = 0;
    for (const DataProblem& problem : result.problems.kept()) {
        const InputFile which = problem.file == "ide" ? Ide : problem.file == "ipl" ? Ipl : ObjectDat;
        FUZZ_CHECK(problem.line >= 1 && problem.line <= lines[which]);
        // At most one problem a line, in the order of the lines.
        FUZZ_CHECK(problem.file != previousFile || problem.line > previousLine);
        previousFile = problem.file;
        previousLine = problem.line;
        FUZZ_CHECK(isValidUtf8(problem.token));
        FUZZ_CHECK(problem.kind != DataProblemKind::UnknownModelId || which == Ipl);
        if (problem.kind == DataProblemKind::LineTooLong) ++cut;
    }
    // A line places one instance or is one problem, save a cut line, which may be both (and
    // may be among the problems past those kept).
    FUZZ_CHECK(result.placed.total() + result.problems.total() <=
               lines[Ide] + lines[ObjectDat] + lines[Ipl] + cut + result.problems.omitted());
}

void checkLevelLines(std::string_view text) {
    struct Lines final : LineReader {
        bool line(const DataLine& line) override {
            const LevelLine level = readLevelLine(line.text);
            const std::string_view kept = line.text;
            // What it names lies in the line, and only IDE and IPL name a file.
            FUZZ_CHECK(level.text.empty() || (level.text.data() >= kept.data() &&
                                              level.text.data() + level.text.size() <= kept.data() + kept.size()));
            const bool names = level.entry == LevelEntry::Ide || level.entry == LevelEntry::Ipl;
            FUZZ_CHECK(names == !level.path.empty());
            if (names)
                FUZZ_CHECK(level.path.data() >= level.text.data() &&
                           level.path.data() + level.path.size() <= level.text.data() + level.text.size());
            FUZZ_CHECK((level.entry == LevelEntry::None) == level.text.empty());
            return true;
        }
    } lines;
    readLines(text, lines);
}

// The same text read again, in pieces of random sizes, and with CRLF for LF
// unless a CR of the input's own would stand before the one added.
void checkReadAgain(std::string_view input, const InputFiles& files, const Result& whole) {
    std::string crlf;
    InputFiles again = files;
    if (input.find('\r') == std::string_view::npos) {
        crlf.reserve(input.size() + lineCount(input));
        std::string_view text = input;
        for (std::size_t lineFeed = text.find('\n'); lineFeed != std::string_view::npos; lineFeed = text.find('\n')) {
            crlf.append(text.substr(0, lineFeed)).append("\r\n");
            text.remove_prefix(lineFeed + 1);
        }
        crlf.append(text);
        again = splitFiles(crlf, kCrlfFileBreak);
    }
    FUZZ_CHECK(load(again, Reading::InPieces) == whole);
}

// Object.dat made the models dynamic that were placed as dummies; reading
// without it places as many instances, none of them a dummy.
void checkWithoutObjectDat(const InputFiles& files, const Result& whole) {
    const Result withoutObjectDat = load(files, Reading::Whole, false);
    FUZZ_CHECK(withoutObjectDat.placed.total() == whole.placed.total());
    FUZZ_CHECK(withoutObjectDat.placed[Pool::Dummys] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const InputFiles files = splitFiles(input, kFileBreak);
    const Result whole = load(files, Reading::Whole);
    checkBounds(whole, files);
    checkLevelLines(files[Level]);

    // A further reading costs as much as the first, so each runs for a share
    // of the inputs, told by their length, and never two for one input: over
    // millions of runs each is checked millions of times, at twice the runs.
    if (size % 2 == 0)
        checkReadAgain(input, files, whole);
    else if (size % 4 == 1 && whole.placed[Pool::Dummys] > 0)
        checkWithoutObjectDat(files, whole);
    return 0;
}
