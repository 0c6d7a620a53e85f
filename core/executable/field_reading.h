#pragma once

#include <functional>
#include <string>

#include "core/executable/field_table.h"
#include "core/executable/working_file.h"

namespace quelltide {

// Reads the field at its offset in `layout`: its display text.
std::string readFieldText(WorkingFile& file, Layout layout, const Field& field);

// Reads the 38 fields at their offsets in `layout`, in field-number order,
// handing each field's display text to `shown` as soon as it is read. An I/O
// error ends it at the failing field; the fields before it have been shown.
void readFieldTexts(WorkingFile& file, Layout layout, const std::function<void(const Field&, std::string text)>& shown);

} // namespace quelltide
