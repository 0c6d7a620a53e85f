#include "field_texts.h"

#include <utility>
#include <vector>

#include "conversions.h"
#include "errors.h"

namespace quelltide {

void readFieldTexts(WorkingFile& file, Layout layout,
                    const std::function<void(const Field&, std::string text)>& shown) {
    for (const Field& field : kFields) {
        file.position(field.offset(layout));
        shown(field, displayText(field, file.read(field.readWidth)));
    }
}

void saveFieldTexts(WorkingFile& file, std::optional<std::uint64_t> recordedSize, const FieldTextSource& textOf,
                    const std::function<void()>& beforeClose) {
    if (!recordedSize) throw OpenUnfinishedError();
    std::vector<std::pair<const Field*, Bytes>> writes;
    for (const Field& field : kFields) {
        if (const auto text = textOf(field)) writes.emplace_back(&field, saveBytes(field, *text));
    }

    file.reopen();
    const auto layout = layoutForSize(*recordedSize);
    if (!layout || file.size() != *recordedSize) {
        file.close();
        throw FileChangedError();
    }
    for (const auto& [field, bytes] : writes) {
        file.position(field->offset(*layout));
        file.write(bytes);
    }
    if (beforeClose) beforeClose();
    file.close();
}

} // namespace quelltide
