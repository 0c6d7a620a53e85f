// An item definition (IDE) file on any bytes, read as the game reads it: in
// binary, a line at a time. Properties: no crash, hang or sanitizer report;
// every read is the model's read of the same bytes, at most 255 bytes with no
// byte the game makes a blank; every definition, effect and path line is
// handed on at the read it stands in, at most one a read and in the order of
// the lines, every name a word of the line; a path group's first node names
// the index its header was given; whole and in pieces of any size, the same
// entries and problems.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/ide_file.h"
#include "fuzz/map_readers.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;
using namespace quelltide::fuzz;

const std::string kFile = "data/a.ide";

struct Reading {
    std::string log;
    std::uint64_t reads;
};

Reading read(std::string_view bytes, Feed how) {
    Progress progress;
    EntryLog log(kFile, progress, EntryLog::Places::OfReads);
    IdeFile ide(log, kFile);
    // Once for an input: the model's reads cost as much as the reader's.
    std::optional<testing::game::LineReader> model;
    if (how == Feed::Whole) model.emplace(bytes);
    CheckedLines lines(ide, progress, model);
    GameLineReader reader(lines);
    feed(bytes, reader, how, progress);
    lines.checkEnd();
    FUZZ_CHECK(log.entries() <= progress.reads);
    FUZZ_CHECK(progress.reads <= physicalLines(bytes) + bytes.size() / kGameLineBytes);
    return {log.text(), progress.reads};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Reading whole = read(bytes, Feed::Whole);
    const Reading inPieces = read(bytes, Feed::InPieces);
    checkSameLog(whole.log, inPieces.log);
    FUZZ_CHECK(whole.reads == inPieces.reads);
    return 0;
}
