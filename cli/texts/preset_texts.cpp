#include "cli/texts/preset_texts.h"

#include "cli/texts/safe_text.h"
#include "core/executable/field_table.h"

namespace quelltide::cli::texts {

std::string notKeyValue(std::string_view line) {
    return quoted(line) + " is neither a comment, a [section] nor key = value";
}

std::string noKey(std::string_view line) {
    return quoted(line) + ": no key before '='";
}

std::string notAFieldName(std::string_view key) {
    return "unknown field " + quoted(key) + "; a field is named by its key or its number from 1 to " +
           std::to_string(kFieldCount);
}

std::string unknownSection(std::string_view line) {
    return "unknown section " + quoted(line) + "; a preset has [limits] and [names]";
}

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
