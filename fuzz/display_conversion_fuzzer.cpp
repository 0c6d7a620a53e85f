// The display conversion of every field kind: the first byte picks the field,
// the next ones are the bytes read at its offset (zeros when the input is short).

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelltide;
    using namespace quelltide::fuzz;
    if (size == 0) return 0;
    const Field& field = pickField(data[0]);
    Bytes read(data + 1, data + std::min<std::size_t>(size, 1 + field.readWidth));
    read.resize(field.readWidth, 0);

    const std::string shown = displayText(field, read);
    // Whatever the window shows through Windows-1251 comes back as the same bytes.
    FUZZ_CHECK(utf8ToWindows1251(windows1251ToUtf8(shown)) == shown);
    const Bytes saved = saveBytes(field, shown);

    if (field.kind != FieldKind::Name) {
        // An integer field's bytes survive display then save unchanged.
        FUZZ_CHECK(isCanonicalDecimal(shown));
        FUZZ_CHECK(saved == read);
        // A single byte shows as 0 to 255, never as a negative number.
        if (field.kind == FieldKind::Int8) FUZZ_CHECK(shown == std::to_string(read[0]));
        return 0;
    }
    // A name is the bytes up to the first zero; saved unchanged, its slot keeps
    // those bytes and has zeros from the first zero on.
    const auto firstZero = std::find(read.begin(), read.end(), 0);
    FUZZ_CHECK(shown == std::string(read.begin(), firstZero));
    FUZZ_CHECK(saved.size() == field.writeWidth);
    for (std::size_t i = 0; i < saved.size(); ++i)
        FUZZ_CHECK(saved[i] == (read.begin() + static_cast<std::ptrdiff_t>(i) < firstZero ? read[i] : 0));
    return 0;
}
