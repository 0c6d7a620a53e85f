#include "core/executable/value_rules.h"

#include <limits>

#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"

namespace quelltide {

namespace {

// The range a field's value must lie in, and why the game needs each end.
struct IntegerRule {
    std::int32_t min;
    std::string_view belowMin;
    std::int32_t max;
    std::string_view aboveMax;
};

// The Vehicles pool: the game puts its 13 trains and 6 planes into it before
// the first frame, and a smaller pool crashes it there.
constexpr int kVehiclesField = 6;
constexpr std::int32_t kVehiclesAtStart = 13 + 6;

std::optional<IntegerRule> integerRule(const Field& field) {
    if (const PoolSizeSite* site = poolSizeSite(field)) {
        IntegerRule rule{1, "a pool needs at least one slot", std::numeric_limits<std::int32_t>::max(), {}};
        if (site->pushOpcode == kPushImm8) {
            rule.max = 127;
            rule.aboveMax = "the game reads a push imm8 as signed";
        }
        if (field.number == kVehiclesField) {
            rule.min = kVehiclesAtStart;
            rule.belowMin = "the game adds 13 trains and 6 planes when it starts";
        }
        return rule;
    }
    if (field.kind == FieldKind::Int8) {
        constexpr std::string_view kLowByte = "a 1-byte field keeps only the low 8 bits";
        return IntegerRule{0, kLowByte, 255, kLowByte};
    }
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
    return ValueProblem{ValueProblem::Kind::OutOfRange,
                        0,
                        value,
                        rule->min,
                        rule->max,
                        value < rule->min ? rule->belowMin : rule->aboveMax};
}

} // namespace quelltide
