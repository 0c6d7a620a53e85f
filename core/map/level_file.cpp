#include "core/map/level_file.h"

#include <algorithm>
#include <iterator>

#include "core/text/ascii_case.h"

namespace quelltide {

namespace {

// In the order the game tries them.
constexpr Directive kDirectives[] = {
    {"IMAGEPATH", 10, DirectiveAction::Nothing},
    {"TEXDICTION", 11, DirectiveAction::Nothing},
    {"COLFILE", 10, DirectiveAction::Collisions},
    {"MODELFILE", 10, DirectiveAction::Models},
    {"HIERFILE", 9, DirectiveAction::Models},
    {"IDE", 4, DirectiveAction::Ide},
    {"IPL", 4, DirectiveAction::Ipl},
    {"MAPZONE", 8, DirectiveAction::MapZones},
    {"SPLASH", 0, DirectiveAction::Nothing},
    {"CDIMAGE", 8, DirectiveAction::Image},
};

// The game compares up to nine bytes with "EXIT" and its zero: only a read
// that keeps exactly these four bytes ends the file, never a line whose line
// break became a blank.
constexpr std::string_view kExit = "EXIT";

} // namespace

bool LevelFile::read(std::string_view text) {
    if (text.empty() || text.front() == '#') return true;
    if (text == kExit) return false;
    const auto matches = [&](bool anyCase) {
        return std::find_if(std::begin(kDirectives), std::end(kDirectives), [&](const Directive& directive) {
            const std::string_view start = text.substr(0, directive.word.size());
            return anyCase ? equalIgnoringAsciiCase(start, directive.word) : start == directive.word;
        });
    };
    const Directive* directive = matches(false);
    if (directive == std::end(kDirectives)) {
        const bool exit = text.substr(0, kExit.size()) == kExit;
        report(exit                                     ? DataProblemKind::ExitNotAlone
               : matches(true) != std::end(kDirectives) ? DataProblemKind::DirectiveCase
                                                        : DataProblemKind::UnknownDirective,
               text);
        return true;
    }
    if (directive->action == DirectiveAction::Nothing) return true;
    // object.dat comes before the game looks at the IPL's path at all.
    if (directive->action == DirectiveAction::Ipl && !objectDatRead_) {
        objectDatRead_ = true;
        actions_.objectDat(here());
    }
    if (text.size() < directive->pathAt) {
        report(DataProblemKind::DirectiveWithoutPath, text);
        return true;
    }
    actions_.directive(*directive, text.substr(directive->pathAt), here());
    return true;
}

} // namespace quelltide
