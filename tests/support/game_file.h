#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "core/conversions.h"
#include "core/field_table.h"

namespace quelltide::testing {

// Whole files, for comparing a game executable before and after a command.

// Writes a file of `size` bytes of seeded pseudo-random content.
Bytes makeRandomContent(std::uint64_t size, std::uint32_t seed);
void writeFile(const std::filesystem::path& path, const Bytes& content);
Bytes readFile(const std::filesystem::path& path);

// The size of the build that has this layout.
std::uint64_t sizeOf(Layout layout);

// `content` with `bytes` put at `offset`.
Bytes patched(Bytes content, std::uint32_t offset, const Bytes& bytes);

// Compares whole files, naming the first differing byte rather than printing megabytes.
::testing::AssertionResult sameContent(const Bytes& actual, const Bytes& expected);

} // namespace quelltide::testing

namespace quelltide {
// Names the layout in test output.
inline void PrintTo(Layout layout, std::ostream* out) {
    *out << (layout == Layout::Size246000 ? "0x246000 layout" : "0x245000 layout");
}
} // namespace quelltide
