#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>

#include "core/conversions.h"

namespace quelltide::testing {

// The content of a file held in memory as a seeded pseudo-random base, worked
// out from the offset whenever it is read and never stored, plus the bytes
// written over it. Copying or comparing a file of the game's 2.4 MB then costs
// what was written to it rather than its size, which matters to the tests that
// build a fresh file for every failure point.
class SparseFile {
public:
    // An empty file.
    SparseFile() = default;
    // `size` bytes of pseudo-random content fixed by `seed`.
    SparseFile(std::uint64_t size, std::uint32_t seed);
    // Exactly `content`, for small files whose bytes a test spells out.
    explicit SparseFile(const Bytes& content);

    std::uint64_t size() const { return size_; }
    std::uint8_t at(std::uint64_t offset) const;
    // Throws std::out_of_range for a range that does not lie inside the file.
    Bytes read(std::uint64_t offset, std::size_t count) const;
    void read(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;
    // The whole content, for a copy on disk.
    Bytes bytes() const;

    // Puts `data` at `offset` as a write to a real file does: a write that
    // ends past the end grows the file, and the bytes between the old end and
    // `offset` read as zeros.
    void write(std::uint64_t offset, const std::uint8_t* data, std::size_t count);
    void write(std::uint64_t offset, const Bytes& data) { write(offset, data.data(), data.size()); }

    // Compares whole files byte for byte, naming the first differing byte.
    friend ::testing::AssertionResult sameContent(const SparseFile& actual, const SparseFile& expected);

private:
    // The eight bytes of the base from offset 8 * `index` on, the first in the lowest bits.
    std::uint64_t baseWord(std::uint64_t index) const;

    std::uint64_t size_ = 0;
    std::uint64_t baseSize_ = 0; // past it, and where nothing was written, the file holds zeros
    std::uint32_t seed_ = 0;
    std::map<std::uint64_t, Bytes> written_; // by first offset; runs neither overlap nor touch
};

::testing::AssertionResult sameContent(const SparseFile& actual, const SparseFile& expected);

// `file` with `bytes` put at `offset`.
SparseFile patched(SparseFile file, std::uint64_t offset, const Bytes& bytes);

} // namespace quelltide::testing
