// object.dat on any bytes, read as the game reads it: in text mode, whole.
// Properties: no crash, hang or sanitizer report; a read starts its entries
// from 0 first; every line that names a model is handed on once, in the
// order of the lines, no later than the first "*", its name a word of the
// line (no blank, no comma, no "*", under the game's 1,024 bytes); a file is
// told unended exactly when it holds no "*"; whole and in pieces of any size
// (inputs of an even length), the same entries and problems.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/object_dat_file.h"
#include "core/map/text_shape.h"
#include "fuzz/map_readers.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;
using namespace quelltide::fuzz;

const std::string kFile = "data/object.dat";

// What sscanf's %s stops at, and what the reader makes a blank or ends a line at.
bool endsName(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == ',' || c == '*' || c == '\0';
}

class ObjectLog final : public EntryLog {
public:
    explicit ObjectLog(Progress& progress) : EntryLog(kFile, progress, Places::OfLines) {}

    FUZZ_UNCOVERED void objectInfo(std::string_view name, const LinePlace& place) override {
        FUZZ_CHECK(!name.empty() && name.size() < 1024 && std::none_of(name.begin(), name.end(), endsName));
        lastLine_ = place.line;
        EntryLog::objectInfo(name, place);
    }

    FUZZ_UNCOVERED void problem(DataProblem problem) override {
        unended_ = unended_ || problem.kind == DataProblemKind::ObjectDatUnended;
        EntryLog::problem(std::move(problem));
    }

    std::uint64_t lastLine() const { return lastLine_; }
    bool unended() const { return unended_; }

private:
    std::uint64_t lastLine_ = 0;
    bool unended_ = false;
};

struct Reading {
    std::string log;
    bool unended;
};

Reading read(std::string_view bytes, Feed how) {
    Progress progress;
    ObjectLog log(progress);
    ObjectDatFile objects(log, kFile);
    TextMode text(objects);
    TextShape shape(text, log, kFile);
    feed(bytes, shape, how, progress);
    const std::size_t star = bytes.find('*');
    FUZZ_CHECK(log.unended() == (star == std::string_view::npos));
    FUZZ_CHECK(log.lastLine() <= physicalLines(bytes.substr(0, star)));
    // Every entry but the first, the start of the read, names a model from a line of its own.
    FUZZ_CHECK(log.entries() <= 1 + physicalLines(bytes));
    return {log.text(), log.unended()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Reading whole = read(bytes, Feed::Whole);
    // A further reading costs as much as the first: an input of an even
    // length is read again in pieces.
    if (size % 2 == 0) checkSameLog(whole.log, read(bytes, Feed::InPieces).log);
    return 0;
}
