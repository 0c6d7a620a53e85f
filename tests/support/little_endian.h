#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Bytes as the game's binary files hold numbers: least significant first.
namespace quelltide::testing {

inline void appendLittleEndian32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void appendFloat(std::string& bytes, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian32(bytes, bits);
}

} // namespace quelltide::testing
