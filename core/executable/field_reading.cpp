#include "core/executable/field_reading.h"

#include "core/executable/conversions.h"

namespace quelltide {

std::string readFieldText(WorkingFile& file, Layout layout, const Field& field) {
    file.position(field.offset(layout));
    return displayText(field, file.read(field.readWidth));
}

void readFieldTexts(WorkingFile& file, Layout layout,
                    const std::function<void(const Field&, std::string text)>& shown) {
    for (const Field& field : kFields)
        shown(field, readFieldText(file, layout, field));
}

} // namespace quelltide
