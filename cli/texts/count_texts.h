#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the command line writes a number of things.
namespace quelltide::cli::texts {

// A number with its thousands apart: "6,012".
std::string groupedNumber(std::uint64_t number);

// The noun that goes with `count`: `one` for 1, `many` for any other.
std::string_view nounFor(std::uint64_t count, std::string_view one, std::string_view many);

// A number with its thousands apart and its noun: "1 file", "41 files", "1,048,576 bytes".
std::string counted(std::uint64_t count, std::string_view one, std::string_view many);

} // namespace quelltide::cli::texts
