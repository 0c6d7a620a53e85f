#include "core/executable/nearest_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quelltide {
namespace {

TEST(NearestKey, IsTheKeyAMistypedWordMostLikelyMeant) {
    const std::pair<const char*, int> nearest[] = {{"treatables", 8},  {"Vehicle", 6},  {"mainscm", 27},
                                                   {"user files", 38}, {"dummies", 10}, {"x", 5}};
    for (const auto& [typed, field] : nearest)
        EXPECT_EQ(fieldWithNearestKey(typed).number, field) << typed;
}

// A key that fields 1, 2 and 12 to 17 had before still names them, but is
// never what a mistyped word is told to mean.
TEST(NearestKey, NeverOffersAFormerKey) {
    for (const char* typed : {"unknown9", "unknown", "unknow5", "unknown55"})
        EXPECT_EQ(std::string(fieldWithNearestKey(typed).key).find("unknown"), std::string::npos) << typed;
}

// The edit distance, as its table defines it: the reference the nearest key is sought by.
std::size_t referenceDistance(const std::string& a, std::string_view b) {
    std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        for (std::size_t j = 0; j <= b.size(); ++j)
            table[i][j] = i == 0   ? j
                          : j == 0 ? i
                                   : std::min({table[i - 1][j] + 1, table[i][j - 1] + 1,
                                               table[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    return table[a.size()][b.size()];
}

TEST(NearestKey, IsTheFirstAtTheLeastEditDistanceFromWhatIsTyped) {
    std::mt19937 random(38);
    const std::string letters = "abcdeilmnoprstuvwxy.0123456789AEST";
    for (int round = 0; round < 3000; ++round) {
        std::string typed;
        for (std::size_t length = random() % 20; typed.size() < length;)
            typed += letters[random() % letters.size()];
        // What is looked at: the first 16 characters, in lower case.
        std::string looked = typed.substr(0, 16);
        std::transform(looked.begin(), looked.end(), looked.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        const Field* nearest = &kFields.front();
        for (const Field& field : kFields)
            if (referenceDistance(looked, field.key) < referenceDistance(looked, nearest->key)) nearest = &field;
        EXPECT_EQ(fieldWithNearestKey(typed).number, nearest->number) << typed;
    }
}

} // namespace
} // namespace quelltide
