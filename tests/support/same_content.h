#pragma once

#include <gtest/gtest.h>

#include "tests/support/game_file.h"

namespace quelltide::testing {

// Compares whole files byte for byte, naming the first differing byte.
inline ::testing::AssertionResult sameContent(const GameFile& actual, const GameFile& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    if (const auto at = firstDifference(actual, expected))
        return ::testing::AssertionFailure() << "the byte at offset " << *at << " is " << int{actual.at(*at)}
                                             << ", expected " << int{expected.at(*at)};
    return ::testing::AssertionSuccess();
}

} // namespace quelltide::testing
