#include <gtest/gtest.h>

#include "tests/support/game_model.h"
#include "tests/support/game_quirks.h"

namespace quelltide::testing {
namespace {

TEST(GameModel, GivesEveryQuirkCaseItsHandWorkedResult) {
    for (const QuirkCase& quirk : gameQuirkCases()) {
        EXPECT_EQ(modelGameLoad(quirk.folder), quirk.expected) << quirk.name;
    }
}

} // namespace
} // namespace quelltide::testing
