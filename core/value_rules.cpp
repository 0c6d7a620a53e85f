/*
 * Decides whether a text is acceptable for a field and words the objection when it is not. Names
 * are judged by their length in bytes; other texts are parsed and compared with a range picked
 * from the field's pool site or kind. A field without a rule accepts whatever integer the parser
 * accepts.
 */
#include "value_rules.h"

#include <cstdint>
#include <limits>

#include "conversions.h"
#include "game_builds.h"

namespace quelltide {

namespace {

// Both bounds are inclusive. The reason views a string literal, so it outlives the rule.
struct IntegerRule {
    std::int32_t min;
    std::int32_t max;
    std::string_view reason;
};

std::optional<IntegerRule> integerRule(const Field& field) {
    // Pool sites are tested before the field's kind, so that a pool pushed as one byte gets 1 to
    // 127 rather than 0 to 255; as a signed byte, 200 would read as -56.
    if (const PoolSizeSite* site = poolSizeSite(field)) {
        if (site->pushOpcode == kPushImm8) return IntegerRule{1, 127, "the game reads a push imm8 as signed"};
        return IntegerRule{1, std::numeric_limits<std::int32_t>::max(), "a pool needs at least one slot"};
    }
    if (field.kind == FieldKind::Int8) return IntegerRule{0, 255, "a 1-byte field keeps only the low 8 bits"};
    return std::nullopt;
}

} // namespace

std::string fieldLabel(const Field& field) {
    return "field " + std::to_string(field.number) + " (" + std::string(field.name) + ")";
}

std::optional<std::string> valueProblem(const Field& field, std::string_view text) {
    const std::string label = fieldLabel(field) + ": ";
    if (field.kind == FieldKind::Name) {
        // Counts bytes without a terminator; a text of exactly writeWidth bytes passes.
        if (text.size() <= field.writeWidth) return std::nullopt;
        return label + std::to_string(text.size()) + " bytes do not fit its " + std::to_string(field.writeWidth) +
               "-byte slot";
    }
    // Parsed before the rule is looked up, so a malformed integer throws even for a field without
    // a range.
    const std::int32_t value = parseInteger(text);
    const auto rule = integerRule(field);
    if (!rule || (value >= rule->min && value <= rule->max)) return std::nullopt;
    // With no upper limit but the type's own, only the lower bound is worth naming: 0 gives "is
    // below 1", while 200 for a signed byte gives "is outside 1 to 127".
    const std::string range = rule->max == std::numeric_limits<std::int32_t>::max()
                                  ? " is below " + decimalText(rule->min)
                                  : " is outside " + decimalText(rule->min) + " to " + decimalText(rule->max);
    return label + decimalText(value) + range + "; " + std::string(rule->reason);
}

} // namespace quelltide
