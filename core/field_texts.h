#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "field_table.h"
#include "working_file.h"

namespace quelltide {

// Reads the 38 fields at their offsets in `layout`, in field-number order,
// handing each field's display text to `shown` as soon as it is read. An I/O
// error ends it at the failing field; the fields before it have been shown.
void readFieldTexts(WorkingFile& file, Layout layout, const std::function<void(const Field&, std::string text)>& shown);

// The field text to write for a field, or none to leave the field as it is.
using FieldTextSource = std::function<std::optional<std::string>(const Field&)>;

// Writes field texts into the working file without ever leaving it patched by
// halves because of a refused text, or patched at offsets that no longer fit it:
// 0. with no `recordedSize` (the Open did not finish) touches nothing
//    (OpenUnfinishedError);
// 1. asks for the text of every field in field-number order and turns each into
//    its bytes by the save conversion before the file is touched (ConvertError);
// 2. reopens the file and checks that it still has `recordedSize`, the size
//    measured when it was opened (FileChangedError, with the file closed);
// 3. positions and writes each field at its offset in that size's layout, in
//    field-number order;
// 4. runs `beforeClose`, if given, then closes the file.
// An I/O error ends it at the failing step and leaves the file as it stands.
void saveFieldTexts(WorkingFile& file, std::optional<std::uint64_t> recordedSize, const FieldTextSource& textOf,
                    const std::function<void()>& beforeClose = {});

} // namespace quelltide
