#pragma once

#include <string>
#include <vector>

#include "tests/support/game_load.h"

namespace quelltide::testing {

// One small game folder for each way the game's map load surprises, with
// what loading it gives worked out by hand from the game's code.
struct QuirkCase {
    std::string name; // the quirk, in the game's terms
    GameFolder folder;
    GameLoad expected;
};

const std::vector<QuirkCase>& gameQuirkCases();

} // namespace quelltide::testing
