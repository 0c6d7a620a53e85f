#include "field_texts.h"

namespace quelltide {

void readFieldTexts(WorkingFile& file, Layout layout,
                    const std::function<void(const Field&, std::string text)>& shown) {
    for (const Field& field : kFields) {
        file.position(field.offset(layout));
        shown(field, displayText(field, file.read(field.readWidth)));
    }
}

FieldTextSource textsOfGroups(FieldGroups groups, const FieldTextSource& textOf) {
    return [groups, textOf](const Field& field) -> std::optional<std::string> {
        if (!groups.includes(field.group())) return std::nullopt;
        return textOf(field);
    };
}

WritePlan planWrites(Layout layout, const FieldTextSource& textOf) {
    WritePlan plan;
    for (const Field& field : kFields) {
        if (const auto text = textOf(field)) plan.push_back({field.offset(layout), saveBytes(field, *text)});
    }
    return plan;
}

void applyPlan(WorkingFile& file, const WritePlan& plan) {
    for (const PlannedWrite& write : plan) {
        file.position(write.offset);
        file.write(write.bytes);
    }
}

} // namespace quelltide
