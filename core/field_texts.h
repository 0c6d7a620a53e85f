#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conversions.h"
#include "field_table.h"
#include "working_file.h"

namespace quelltide {

// The steps of reading and writing field texts that every command shares.

// Reads the 38 fields at their offsets in `layout`, in field-number order,
// handing each field's display text to `shown` as soon as it is read. An I/O
// error ends it at the failing field; the fields before it have been shown.
void readFieldTexts(WorkingFile& file, Layout layout, const std::function<void(const Field&, std::string text)>& shown);

// The field text to write for a field, or none to leave the field as it is.
using FieldTextSource = std::function<std::optional<std::string>(const Field&)>;

// A field's bytes by the save conversion, its write width of them.
struct FieldWrite {
    const Field* field;
    Bytes bytes;
};

// Asks for the text of every field in field-number order and turns each into
// its bytes by the save conversion, touching no file: a refused text throws
// ConvertError before anything is written.
std::vector<FieldWrite> fieldWrites(const FieldTextSource& textOf);

// Positions and writes each field's bytes at its offset in `layout`, in the
// order given. An I/O error ends it at the failing step.
void writeFieldBytes(WorkingFile& file, Layout layout, const std::vector<FieldWrite>& writes);

// The window's Save, which writes field texts into the working file without
// ever leaving it patched by halves because of a refused text, or patched at
// offsets that no longer fit it:
// 0. with no `recordedSize` (the Open did not finish) touches nothing
//    (OpenUnfinishedError);
// 1. converts every text (fieldWrites) before the file is touched (ConvertError);
// 2. reopens the file and checks that it still has `recordedSize`, the size
//    measured when it was opened (FileChangedError, with the file closed);
// 3. writes the fields at their offsets in that size's layout (writeFieldBytes);
// 4. runs `beforeClose`, if given, then closes the file.
// An I/O error ends it at the failing step and leaves the file as it stands.
void saveFieldTexts(WorkingFile& file, std::optional<std::uint64_t> recordedSize, const FieldTextSource& textOf,
                    const std::function<void()>& beforeClose = {});

} // namespace quelltide
