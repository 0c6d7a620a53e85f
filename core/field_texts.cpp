#include "field_texts.h"

#include "errors.h"

namespace quelltide {

void readFieldTexts(WorkingFile& file, Layout layout,
                    const std::function<void(const Field&, std::string text)>& shown) {
    for (const Field& field : kFields) {
        file.position(field.offset(layout));
        shown(field, displayText(field, file.read(field.readWidth)));
    }
}

std::vector<FieldWrite> fieldWrites(const FieldTextSource& textOf) {
    std::vector<FieldWrite> writes;
    for (const Field& field : kFields) {
        if (const auto text = textOf(field)) writes.push_back({&field, saveBytes(field, *text)});
    }
    return writes;
}

void writeFieldBytes(WorkingFile& file, Layout layout, const std::vector<FieldWrite>& writes) {
    for (const FieldWrite& write : writes) {
        file.position(write.field->offset(layout));
        file.write(write.bytes);
    }
}

void saveFieldTexts(WorkingFile& file, std::optional<std::uint64_t> recordedSize, const FieldTextSource& textOf,
                    const std::function<void()>& beforeClose) {
    if (!recordedSize) throw OpenUnfinishedError();
    const std::vector<FieldWrite> writes = fieldWrites(textOf);

    file.reopen();
    const auto layout = layoutForSize(*recordedSize);
    if (!layout || file.size() != *recordedSize) {
        file.close();
        throw FileChangedError();
    }
    writeFieldBytes(file, *layout, writes);
    if (beforeClose) beforeClose();
    file.close();
}

} // namespace quelltide
