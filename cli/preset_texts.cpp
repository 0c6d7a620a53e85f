#include "preset_texts.h"

#include "safe_text.h"

namespace quelltide::cli::texts {

std::string unknownSection(std::string_view line) {
    return "unknown section " + quoted(line) + "; a preset has [limits] and [names]";
}

// Both section names come without brackets, which are added here.
std::string underWrongSection(std::string_view key, std::string_view belongs, std::string_view under) {
    return quoted(key) + " belongs under [" + std::string(belongs) + "], not [" + std::string(under) + "]";
}

std::string keyGivenTwice(std::string_view key, int firstLine) {
    return quoted(key) + " is given more than once (first on line " + std::to_string(firstLine) + ")";
}

std::string unknownEscape(std::string_view escape) {
    return "unknown escape " + shownSafely(escape) + "; a quoted value takes \\\\, \\\" and \\xHH";
}

} // namespace quelltide::cli::texts
