// The save conversion of every field kind: the first byte picks the field, the
// rest is the field text.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/properties.h"

#include "core/executable/failures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelltide;
    using namespace quelltide::fuzz;
    if (size == 0) return 0;
    const Field& field = pickField(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t width = field.writeWidth;

    if (field.kind == FieldKind::Name) {
        const Bytes bytes = saveBytes(field, text); // never fails
        FUZZ_CHECK(bytes.size() == width);
        for (std::size_t i = 0; i < width; ++i)
            FUZZ_CHECK(bytes[i] == (i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0));
        // What Open shows of the slot afterwards, whatever stands after it in the file.
        Bytes slot = bytes;
        slot.resize(field.readWidth, 0xEE);
        const std::string shown = displayText(field, slot);
        const std::string kept = text.substr(0, std::min(text.find('\0'), width));
        if (kept.size() < width)
            FUZZ_CHECK(shown == kept);
        else
            FUZZ_CHECK(shown.substr(0, width) == kept);
        return 0;
    }

    const auto value = parsedOrChecked(text);
    Bytes bytes;
    try {
        bytes = saveBytes(field, text);
    } catch (const ConvertError& error) {
        FUZZ_CHECK(!value);
        checkNamesWholeText(error, text);
        return 0;
    }
    FUZZ_CHECK(value.has_value());
    FUZZ_CHECK(bytes.size() == width);
    // Two's complement, least significant byte first; a 1-byte field keeps the low byte.
    const auto bits = static_cast<std::uint32_t>(*value);
    for (std::size_t i = 0; i < width; ++i)
        FUZZ_CHECK(bytes[i] == static_cast<std::uint8_t>(bits >> (8 * i)));
    // Shown after a reopen, the bytes give back the value that fits the field.
    const std::int32_t fitting = field.kind == FieldKind::Int8 ? static_cast<std::int32_t>(bits & 0xFF) : *value;
    FUZZ_CHECK(parseInteger(displayText(field, bytes)) == fitting);
    return 0;
}
