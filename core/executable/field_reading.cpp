#include "core/executable/field_reading.h"

#include <algorithm>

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

std::string slotNameAsTheGameReads(WorkingFile& file, std::uint64_t fileSize, Layout layout, const Field& field,
                                   const std::optional<std::string>& written) {
    // No path the game opens is longer: past this the name is cut, not read on.
    constexpr std::size_t kLongestPath = 1024;
    std::string name;
    std::uint64_t at = field.offset(layout);
    if (written) {
        name = written->substr(0, field.writeWidth);
        // A text shorter than the slot ends at the zero bytes the write pads it with.
        if (name.size() < field.writeWidth) return name.substr(0, name.find('\0'));
        at += field.writeWidth;
    }
    while (name.size() < kLongestPath && at < fileSize) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(field.readWidth, fileSize - at));
        file.position(static_cast<std::uint32_t>(at));
        const Bytes bytes = file.read(count);
        const auto zero = std::find(bytes.begin(), bytes.end(), 0);
        name.append(bytes.begin(), zero);
        if (zero != bytes.end()) break;
        at += count;
    }
    return name.substr(0, std::min(name.size(), kLongestPath));
}

} // namespace quelltide
