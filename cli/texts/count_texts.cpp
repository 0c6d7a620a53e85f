#include "cli/texts/count_texts.h"

namespace quelltide::cli::texts {

std::string groupedNumber(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string_view nounFor(std::uint64_t count, std::string_view one, std::string_view many) {
    return count == 1 ? one : many;
}

std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
    return groupedNumber(count) + " " + std::string(nounFor(count, one, many));
}

} // namespace quelltide::cli::texts
