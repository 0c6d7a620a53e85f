#pragma once

#include <vector>

#include "tests/support/game_load.h"

namespace quelltide::testing {

// One small game folder for each way the game's map load surprises, with
// what loading it gives worked out by hand from the game's code.
const std::vector<QuirkCase>& gameQuirkCases();

} // namespace quelltide::testing
