// An item definition (IDE) file on any bytes, read as the game reads it: in
// binary, a line at a time. Properties: no crash, hang or sanitizer report;
// every read is at most 255 bytes with no byte the game makes a blank, and
// the model's read of the same bytes (inputs of an odd length); every
// definition, effect and path line is handed on at the read it stands in, at
// most one a read and in the order of the lines, every name a word of the
// line; a path group's first node names the index its header was given;
// whole and in pieces of any size (inputs of an even length), the same
// entries and problems.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/ide_file.h"
#include "core/map/text_shape.h"
#include "fuzz/map_readers.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;
using namespace quelltide::fuzz;

const std::string kFile = "data/a.ide";

LineReading read(std::string_view bytes, Feed how, bool againstModel) {
    Progress progress;
    EntryLog log(kFile, progress, EntryLog::Places::OfReads);
    IdeFile ide(log, kFile);
    std::optional<testing::game::LineReader> model;
    if (againstModel) model.emplace(bytes);
    CheckedLines lines(ide, progress, model);
    GameLineReader reader(lines);
    TextShape shape(reader, log, kFile);
    feed(bytes, shape, how, progress);
    return endOfLines(bytes, lines, log, progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readWholeAndAgain(std::string_view(reinterpret_cast<const char*>(data), size), read);
    return 0;
}
