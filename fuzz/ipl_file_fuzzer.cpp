// An item placement (IPL) file on any bytes, read as the game reads it: in
// binary, a line at a time. Properties: no crash, hang or sanitizer report;
// every read is at most 255 bytes with no byte the game makes a blank, and
// the model's read of the same bytes (inputs of an odd length); an instance
// or zone is handed on at the read it stands in, at most one a read and in
// the order of the lines, so that a file of N lines, counting the game's
// 255-byte reads, places at most N instances; the sectors of every
// placement, turned and moved as the game does (a model's box of the game's
// own), are a span that no sanitizer minds, whose count is 0 only where a
// side runs backwards; whole and in pieces of any size (inputs of an even
// length), the same entries and problems.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/ipl_file.h"
#include "core/map/text_shape.h"
#include "core/map/world_sectors.h"
#include "fuzz/map_readers.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;
using namespace quelltide::fuzz;

const std::string kFile = "data/a.ipl";

// Each placement also through the sectors, with the box of the game's car door.
class PlacementLog final : public EntryLog {
public:
    explicit PlacementLog(Progress& progress) : EntryLog(kFile, progress, Places::OfReads) {}

    FUZZ_UNCOVERED void place(std::int32_t id, const Placement& placement, const LinePlace& place) override {
        EntryLog::place(id, placement, place);
        ++placed_;
        const SectorSpan span = sectorSpan(game::kOwnModelBoxes[0], placement);
        const bool backwards = span.xEnd < span.xStart || span.yEnd < span.yStart;
        FUZZ_CHECK(backwards == (sectorCount(span) == 0));
        for (const std::int32_t index : {span.xStart, span.xEnd, span.yStart, span.yEnd})
            add(std::int64_t{index});
    }

    std::uint64_t placed() const { return placed_; }

private:
    std::uint64_t placed_ = 0;
};

LineReading read(std::string_view bytes, Feed how, bool againstModel) {
    Progress progress;
    PlacementLog log(progress);
    IplFile ipl(log, kFile);
    std::optional<testing::game::LineReader> model;
    if (againstModel) model.emplace(bytes);
    CheckedLines lines(ipl, progress, model);
    GameLineReader reader(lines);
    TextShape shape(reader, log, kFile);
    feed(bytes, shape, how, progress);
    FUZZ_CHECK(log.placed() <= log.entries());
    return endOfLines(bytes, lines, log, progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readWholeAndAgain(std::string_view(reinterpret_cast<const char*>(data), size), read);
    return 0;
}
