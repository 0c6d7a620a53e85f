// The game's line reader and a level file's directives on any bytes, read as
// the game reads default.dat and gta3.dat: in text mode, a line at a time.
// Properties: no crash, hang or sanitizer report; every read is at most 255
// bytes with no byte the game makes a blank, in the order of the lines, and
// is the model's read of the same bytes (tests/support/game_model_text.h:
// inputs of an odd length); only a read that is exactly EXIT stops the file;
// a directive's path is the rest of its read from the directive's offset, one
// directive a read, and object.dat comes once, at the first IPL directive,
// before it; whole and in pieces of any size (inputs of an even length), the
// same directives, entries and problems.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/level_file.h"
#include "core/map/text_shape.h"
#include "fuzz/map_readers.h"
#include "fuzz/properties.h"

namespace {

using namespace quelltide;
using namespace quelltide::fuzz;

const std::string kFile = "data/gta3.dat";

// Writes down what the level file asks for into the same log as its entries.
class DirectiveLog final : public LevelActions, public EntryLog {
public:
    explicit DirectiveLog(Progress& progress) : EntryLog(kFile, progress, Places::OfReads) {}

    FUZZ_UNCOVERED void directive(const Directive& directive, std::string_view path, const LinePlace& place) override {
        FUZZ_CHECK(progress_.text.substr(0, directive.word.size()) == directive.word);
        FUZZ_CHECK(directive.pathAt <= progress_.text.size() && path == progress_.text.substr(directive.pathAt));
        FUZZ_CHECK(directive.action != DirectiveAction::Ipl || objectDatRead_);
        // One directive a read.
        FUZZ_CHECK(directiveRead_ != progress_.reads);
        directiveRead_ = progress_.reads;
        note("directive", place);
        add(directive.word);
        add(path);
    }

    FUZZ_UNCOVERED void objectDat(const LinePlace& place) override {
        FUZZ_CHECK(!objectDatRead_ && progress_.text.substr(0, 3) == "IPL");
        objectDatRead_ = true;
        note("object-dat", place);
    }

private:
    bool objectDatRead_ = false;
    std::uint64_t directiveRead_ = 0;
};

// Only a read that is exactly EXIT stops a level file.
class ExitRule final : public GameLineSink {
public:
    explicit ExitRule(GameLineSink& file) : file_(file) {}

    FUZZ_UNCOVERED bool line(const GameLine& line) override {
        const bool goOn = file_.line(line);
        FUZZ_CHECK(goOn == (line.text != "EXIT"));
        return goOn;
    }

private:
    GameLineSink& file_;
};

LineReading read(std::string_view bytes, Feed how, bool againstModel) {
    Progress progress;
    DirectiveLog log(progress);
    LevelFile level(log, kFile, log);
    ExitRule exit(level);
    const std::string textMode = againstModel ? testing::game::textModeBytes(bytes) : std::string();
    std::optional<testing::game::LineReader> model;
    if (againstModel) model.emplace(textMode);
    CheckedLines lines(exit, progress, model);
    GameLineReader reader(lines);
    TextMode text(reader);
    TextShape shape(text, log, kFile);
    feed(bytes, shape, how, progress);
    return endOfLines(bytes, lines, log, progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readWholeAndAgain(std::string_view(reinterpret_cast<const char*>(data), size), read);
    return 0;
}
