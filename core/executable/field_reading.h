#pragma once

#include <functional>
#include <optional>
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

// The name in a name slot of a file of `fileSize` bytes as the game reads it:
// the bytes from the slot's start to the first zero byte, which lies past the
// slot when the name fills it. `written`, when given, is the text a command
// is about to write there (cut to the slot as the write cuts it).
std::string slotNameAsTheGameReads(WorkingFile& file, std::uint64_t fileSize, Layout layout, const Field& field,
                                   const std::optional<std::string>& written = std::nullopt);

} // namespace quelltide
