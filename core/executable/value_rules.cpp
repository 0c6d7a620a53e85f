#include "core/executable/value_rules.h"

#include <limits>

#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"

namespace quelltide {

namespace {

struct IntegerRule {
    std::int32_t min;
    std::int32_t max;
    std::string_view reason;
};

std::optional<IntegerRule> integerRule(const Field& field) {
    if (const PoolSizeSite* site = poolSizeSite(field)) {
        if (site->pushOpcode == kPushImm8) return IntegerRule{1, 127, "the game reads a push imm8 as signed"};
        return IntegerRule{1, std::numeric_limits<std::int32_t>::max(), "a pool needs at least one slot"};
    }
    if (field.kind == FieldKind::Int8) return IntegerRule{0, 255, "a 1-byte field keeps only the low 8 bits"};
    return std::nullopt;
}

} // namespace

std::optional<ValueProblem> valueProblem(const Field& field, std::string_view text) {
    if (field.kind == FieldKind::Name) {
        if (text.size() <= field.writeWidth) return std::nullopt;
        return ValueProblem{ValueProblem::Kind::TooLong, text.size(), 0, 0, 0, {}};
    }
    const std::int32_t value = parseInteger(text);
    const auto rule = integerRule(field);
    if (!rule || (value >= rule->min && value <= rule->max)) return std::nullopt;
    return ValueProblem{ValueProblem::Kind::OutOfRange, 0, value, rule->min, rule->max, rule->reason};
}

} // namespace quelltide
