/*
 * Checks which bytes readPeHeader needs, which it ignores, and where an entry point stops fitting
 * in 32 bits. Each test builds a synthetic executable from a known build, cuts or changes it, and
 * parses the result. A refusal comes back as an empty result, so the tests check that there is a
 * header before they read its fields.
 */
#include "core/executable/pe_header.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/executable/game_builds.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::GameFile;
using testing::makeSyntheticExecutable;

const GameBuild& build10 = kGameBuilds[0];
const GameBuild& build11 = kGameBuilds[1];

TEST(PeHeader, IsRefusedWhenCutAnywhereBeforeItsEndAndReadWhenItEndsTheFile) {
    const GameFile executable = makeSyntheticExecutable(build11);
    // Tries each shorter length, the empty input included, so a missing bounds check on a single
    // header field would show up.
    for (std::uint32_t size = 0; size < testing::kSyntheticHeadersEnd; ++size)
        EXPECT_FALSE(readPeHeader(executable.read(0, size))) << size;
    const auto header = readPeHeader(executable.read(0, testing::kSyntheticHeadersEnd));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->entryPoint(), build11.entryPoint);
}

TEST(PeHeader, IsReadTheSameWhateverFollowsItOrLiesBetweenTheDosHeaderAndTheSignature) {
    const GameFile executable = makeSyntheticExecutable(build10);
    const auto expected = readPeHeader(testing::headOf(executable));
    ASSERT_TRUE(expected);
    Bytes changed = testing::headOf(executable);
    // Starts at 0x40, just past the DOS header, because the signature offset at 0x3C must survive.
    // XOR with 0xFF is certain to change a byte, whatever it held.
    for (std::size_t i = 0x40; i < changed.size(); ++i)
        if (i < testing::kSyntheticSignatureOffset || i >= testing::kSyntheticHeadersEnd) changed[i] ^= 0xFF;
    for (const Bytes& head : {changed, executable.bytes()}) {
        const auto header = readPeHeader(head);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->signatureOffset, expected->signatureOffset);
        EXPECT_EQ(header->headersEnd, expected->headersEnd);
        EXPECT_EQ(header->entryPoint(), expected->entryPoint());
    }
}

// The reader looks at kPeHeadSize bytes only, so it gives the same answer
// however much of the file a caller read.
TEST(PeHeader, MustEndWithinTheHeadEvenWhenMoreIsGiven) {
    const GameFile executable = makeSyntheticExecutable(build10);
    // The signature takes 4 bytes and the COFF file header 20, hence 24. From this offset the
    // optional header ends exactly at kPeHeadSize; one byte later it ends one past it.
    const std::uint32_t lastFittingSignature = kPeHeadSize - 24 - testing::kSyntheticOptionalHeaderSize;
    for (const std::uint32_t signature : {lastFittingSignature, lastFittingSignature + 1}) {
        SCOPED_TRACE(signature);
        // Points the field at 0x3C to the new place and copies the whole header block there, so
        // position is the only thing that can cause a refusal.
        const GameFile moved =
            testing::patched(testing::withLittleEndian(executable, 0x3C, signature, 4), signature,
                             executable.read(testing::kSyntheticSignatureOffset,
                                             testing::kSyntheticHeadersEnd - testing::kSyntheticSignatureOffset));
        const bool fits = signature == lastFittingSignature;
        EXPECT_EQ(readPeHeader(moved.bytes()).has_value(), fits);
        EXPECT_EQ(readPeHeader(testing::headOf(moved)).has_value(), fits);
        if (fits) {
            EXPECT_EQ(readPeHeader(moved.bytes())->headersEnd, kPeHeadSize);
        }
    }
}

TEST(PeHeader, EntryPointMayReachTheLastAddressButNotPassIt) {
    // In a 32-bit optional header the image base is at offset 28 and the entry point, relative to
    // that base, at 16.
    const std::uint32_t imageBaseField = testing::kSyntheticOptionalHeaderOffset + 28;
    const std::uint32_t entryField = testing::kSyntheticOptionalHeaderOffset + 16;
    const GameFile executable =
        testing::withLittleEndian(makeSyntheticExecutable(build10), imageBaseField, 0xFFC00000, 4);
    const auto headWithEntry = [&](std::uint32_t entry) {
        return testing::headOf(testing::withLittleEndian(executable, entryField, entry, 4));
    };
    // 0xFFC00000 + 0x003FFFFF = 0xFFFFFFFF, the highest 32-bit address.
    const auto last = readPeHeader(headWithEntry(0x003FFFFF));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->entryPoint(), 0xFFFFFFFFu);
    // One more makes 0x100000000, which would wrap to address 0.
    EXPECT_FALSE(readPeHeader(headWithEntry(0x00400000)));
    // This sum would wrap to 0xFFBFFFFF, which looks like an ordinary address, so checking the
    // wrapped result for zero would not be enough.
    EXPECT_FALSE(readPeHeader(headWithEntry(0xFFFFFFFF)));
}

} // namespace
} // namespace quelltide
