#include "tests/support/game_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "core/game_builds.h"

namespace quelltide::testing {

Bytes makeRandomContent(std::uint64_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes content(size);
    // Four bytes of each 32-bit draw: a game file takes a quarter of the draws.
    for (std::size_t i = 0; i < content.size(); i += 4) {
        const std::uint32_t bits = random();
        for (std::size_t k = 0; k < 4 && i + k < content.size(); ++k)
            content[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    return content;
}

void writeFile(const std::filesystem::path& path, const Bytes& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path.u8string());
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.u8string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint64_t sizeOf(Layout layout) {
    for (const GameBuild& build : kGameBuilds)
        if (build.layout == layout) return build.fileSize;
    throw std::logic_error("no build has this layout");
}

Bytes patched(Bytes content, std::uint32_t offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), content.begin() + offset);
    return content;
}

::testing::AssertionResult sameContent(const Bytes& actual, const Bytes& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    const auto differing = std::mismatch(actual.begin(), actual.end(), expected.begin()).first;
    return ::testing::AssertionFailure() << "the byte at offset " << (differing - actual.begin()) << " differs";
}

} // namespace quelltide::testing
