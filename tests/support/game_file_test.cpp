// The in-memory files that the tests of the commands hold instead of whole
// byte vectors, checked against such vectors: reading, writing and comparing
// one must be exactly reading, writing and comparing the other.

#include "tests/support/game_file.h"
#include "tests/support/same_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace quelltide {
namespace {

using testing::GameFile;
using testing::sameContent;

// A sparse file beside the byte vector it stands for, written alike.
struct Modelled {
    GameFile file;
    Bytes bytes;

    // The order of the two fields matters: file is declared first, so it already holds the moved
    // start when bytes is filled from it. By then start itself has been moved from, so bytes must
    // not read it.
    explicit Modelled(GameFile start) : file(std::move(start)), bytes(file.bytes()) {}

    // Keeps both sides in step by one rule: a write past the end grows the content and fills the
    // gap with zeros. Three bytes at offset 12 of a 10-byte file give 15 bytes, with 10 and 11
    // zero.
    void write(std::uint64_t offset, const Bytes& data) {
        file.write(offset, data);
        // An empty write changes nothing, even beyond the end. Without this return the resize
        // below would still grow the vector up to the offset.
        if (data.empty()) return;
        if (offset + data.size() > bytes.size()) bytes.resize(offset + data.size(), 0);
        std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
};

// What comparing the byte vectors says, in sameContent's words.
std::string verdictOf(const Bytes& actual, const Bytes& expected) {
    // Sizes must be settled first, because the three-iterator std::mismatch reads as many bytes of
    // expected as actual has.
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
    const auto differing = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (differing.first == actual.end()) return "same";
    return "the byte at offset " + std::to_string(differing.first - actual.begin()) + " is " +
           std::to_string(*differing.first) + ", expected " + std::to_string(*differing.second);
}

// Turns the assertion result into text, so that a test can compare the reported offset and byte
// values too, not just whether the files matched.
std::string verdictOf(const GameFile& actual, const GameFile& expected) {
    const ::testing::AssertionResult result = sameContent(actual, expected);
    return result ? "same" : result.message();
}

TEST(GameFile, ABaseDependsOnTheSeedAndTheOffsetAndLooksRandom) {
    const Bytes first = GameFile(4096, 1).bytes();
    EXPECT_EQ(first, GameFile(4096, 1).bytes());
    EXPECT_NE(first, GameFile(4096, 2).bytes());
    EXPECT_EQ(std::set<std::uint8_t>(first.begin(), first.end()).size(), 256u);
    // No repeat at the width of a hashed word or of a page.
    EXPECT_NE(Bytes(first.begin(), first.begin() + 8), Bytes(first.begin() + 8, first.begin() + 16));
    EXPECT_NE(Bytes(first.begin(), first.begin() + 2048), Bytes(first.begin() + 2048, first.end()));
}

TEST(GameFile, ReadsAndGrowsExactlyAsItsBytesDo) {
    // A fixed seed makes every run draw the same sequence, so a failing step can be reproduced.
    std::mt19937 random(7);
    for (const std::uint64_t size : {0u, 1u, 63u, 64u, 65u, 1000u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        Modelled model(GameFile(size, static_cast<std::uint32_t>(size)));
        for (int step = 0; step < 200; ++step) {
            // Writes that overlap, touch, fall inside or beyond earlier ones, or are empty.
            const std::uint64_t offset = random() % (model.bytes.size() + 8);
            // Between 0 and 11 bytes, at an offset at most 7 past the end, so a gap of up to 7
            // zero bytes can arise.
            Bytes data(random() % 12);
            for (auto& byte : data)
                byte = static_cast<std::uint8_t>(random());
            model.write(offset, data);
            ASSERT_EQ(model.file.size(), model.bytes.size());
            // from may equal the size, which leaves count at 0: an empty read at the very end is
            // valid. Otherwise count stops at the end at the latest.
            const std::uint64_t from = random() % (model.bytes.size() + 1);
            const std::size_t count = random() % (model.bytes.size() - from + 1);
            ASSERT_EQ(model.file.read(from, count),
                      Bytes(model.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                            model.bytes.begin() + static_cast<std::ptrdiff_t>(from + count)));
        }
        EXPECT_EQ(model.file.bytes(), model.bytes);
        for (std::uint64_t at = 0; at < model.bytes.size(); ++at)
            ASSERT_EQ(model.file.at(at), model.bytes[at]) << at;
        // Both reads overrun by exactly one byte, one starting at the end and one at the
        // beginning.
        EXPECT_THROW(model.file.read(model.bytes.size(), 1), std::out_of_range);
        EXPECT_THROW(model.file.read(0, model.bytes.size() + 1), std::out_of_range);
    }
}

TEST(GameFile, ComparesAsItsBytesCompare) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        // Mostly files of one base, some of others: another seed, another
        // length, or no base at all.
        const std::uint64_t size = 32 + random() % 4;
        // Case 2 holds the same bytes as the default but is built from a plain vector, so equal
        // content must compare equal across the two constructions. Case 0 differs in length only
        // half the time.
        auto start = [&] {
            switch (random() % 6) {
            case 0: return GameFile(size + random() % 2, 1);
            case 1: return GameFile(size, 2);
            case 2: return GameFile(GameFile(size, 1).bytes());
            default: return GameFile(size, 1);
            }
        };
        Modelled actual(start());
        Modelled expected(start());
        // Pointers, so that the writes reach the two models themselves and not copies in the list.
        for (Modelled* model : {&actual, &expected}) {
            for (std::uint32_t writes = random() % 4; writes > 0; --writes) {
                const std::uint64_t offset = random() % (size + 2);
                // Often the very bytes already there, which must compare as unwritten.
                Bytes data = offset < model->bytes.size()
                                 ? Bytes(model->bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                         model->bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(
                                                                    offset + 1 + random() % 6, model->bytes.size())))
                                 : Bytes{0};
                // The XOR value lies in 1 to 255, so the chosen byte really changes. data holds at
                // least one byte here, which keeps the modulo valid.
                if (random() % 2 == 0) data[random() % data.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
                model->write(offset, data);
            }
        }
        EXPECT_EQ(verdictOf(actual.file, expected.file), verdictOf(actual.bytes, expected.bytes));
    }
}

TEST(GameFile, EmptyFilesAreTheSameHoweverMade) {
    const GameFile empties[] = {GameFile(), GameFile(0, 9), GameFile(Bytes{}), GameFile(Bytes{})};
    for (const GameFile& actual : empties)
        for (const GameFile& expected : empties)
            EXPECT_TRUE(sameContent(actual, expected));
    EXPECT_EQ(verdictOf(GameFile(), GameFile(1, 9)), "size 0, expected 1");
}

TEST(GameFile, ResizesAsTruncatingARealFileDoes) {
    const GameFile base(64, 3);
    GameFile cut = patched(patched(base, 10, {1, 2, 3, 4}), 40, {5});
    // The cut falls inside the first patch, which covers offsets 10 to 13: 1 and 2 stay, while 3,
    // 4 and the 5 at offset 40 go.
    cut.resize(12);
    EXPECT_TRUE(sameContent(cut, patched(GameFile(base.read(0, 12)), 10, {1, 2})));

    GameFile grown = cut;
    // Offsets 12 and 13 held 3 and 4 before the cut. Neither those nor the base's own bytes may
    // reappear.
    grown.resize(16);
    Bytes expected = cut.bytes();
    expected.resize(16, 0);
    EXPECT_TRUE(sameContent(grown, GameFile(expected))) << "what the cut left out comes back as zeros";
}

} // namespace
} // namespace quelltide
