// The texture dictionary store: slots numbered as the game's pool hands them
// out, found by name in any ASCII letter case, and full at its size.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/map/texture_store.h"

namespace quelltide {
namespace {

std::vector<std::optional<std::int32_t>> numbersOfAdding(TextureStore& store, int count) {
    std::vector<std::optional<std::int32_t>> numbers;
    for (int i = 0; i < count; ++i) {
        const auto slot = store.add("d" + std::to_string(i));
        numbers.push_back(slot ? std::optional(slot->number) : std::nullopt);
    }
    return numbers;
}

TEST(TextureStore, NumbersTheKthSlotKAndThePoolsLastZero) {
    // The pool steps before it looks: from 0 it hands out 1, 2, ... and,
    // wrapping around from its end, 0.
    const struct {
        std::int64_t size;
        std::vector<std::optional<std::int32_t>> numbers; // of adding four names
    } cases[] = {
        {4, {1, 2, 3, 0}},
        {3, {1, 2, 0, std::nullopt}},
        {1, {0, std::nullopt, std::nullopt, std::nullopt}},
        {0, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {-5, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {1000, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        TextureStore store(c.size);
        EXPECT_EQ(numbersOfAdding(store, 4), c.numbers) << c.size;
        EXPECT_EQ(store.inUse(), static_cast<std::size_t>(std::count_if(c.numbers.begin(), c.numbers.end(),
                                                                        [](const auto& n) { return n.has_value(); })))
            << c.size;
    }
}

TEST(TextureStore, FindsASlotByItsNameInAnyAsciiLetterCase) {
    TextureStore store(850);
    const auto docks = store.add("Docks");
    ASSERT_TRUE(docks);
    store.add("\xC4ocks");
    for (const char* name : {"docks", "DOCKS", "dOcKs"}) {
        ASSERT_TRUE(store.find(name)) << name;
        EXPECT_EQ(store.find(name)->number, docks->number) << name;
        EXPECT_EQ(store.find(name)->index, 0u) << name;
    }
    EXPECT_EQ(store.find("\xC4OCKS")->index, 1u) << "a byte past ASCII is itself";
    EXPECT_FALSE(store.find("\xE4ocks")) << "Windows-1251 letters do not change case here";
    EXPECT_FALSE(store.find("dock"));
    EXPECT_FALSE(store.find("docks "));
}

TEST(TextureStore, FindsAmongAHundredThousandNames) {
    TextureStore store(200000);
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(store.add("slot" + std::to_string(i)));
    EXPECT_EQ(store.find("SLOT99999")->number, 100000);
    EXPECT_EQ(store.inUse(), 100000u);
}

} // namespace
} // namespace quelltide
