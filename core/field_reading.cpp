/*
 * Seeks to each field in table order, reads its read width and hands over the converted text
 * before moving on.
 */
#include "field_reading.h"

#include "conversions.h"

namespace quelltide {

void readFieldTexts(WorkingFile& file, Layout layout,
                    const std::function<void(const Field&, std::string text)>& shown) {
    for (const Field& field : kFields) {
        file.position(field.offset(layout));
        shown(field, displayText(field, file.read(field.readWidth)));
    }
}

} // namespace quelltide
