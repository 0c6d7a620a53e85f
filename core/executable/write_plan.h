#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/executable/conversions.h"
#include "core/executable/field_table.h"
#include "core/executable/working_file.h"

namespace quelltide {

// What a command writes, made from field texts before the file is touched,
// then applied to the working file.

// The field text to write for a field, or none to leave the field as it is.
using FieldTextSource = std::function<std::optional<std::string>(const Field&)>;

// The texts of the fields of `groups`, from `textOf`, and none for the others.
FieldTextSource textsOfGroups(FieldGroups groups, const FieldTextSource& textOf);

// Bytes of a field to put at an offset of the working file.
struct PlannedWrite {
    int field; // its number
    std::uint32_t offset;
    Bytes bytes;

    bool operator==(const PlannedWrite& other) const {
        return field == other.field && offset == other.offset && bytes == other.bytes;
    }
};

// What a command writes, in the order it writes it.
using WritePlan = std::vector<PlannedWrite>;

// Asks for the text of every field in field-number order and turns each given
// one into its bytes by the save conversion, at the field's offset in
// `layout`. Touches no file: a refused text throws ConvertError before
// anything is written.
WritePlan planWrites(Layout layout, const FieldTextSource& textOf);

// Positions and writes each planned write, in the order given, into a file
// that the caller found to have `checkedSize` bytes, then flushes the file to
// the disk; an empty plan touches nothing. The file is never made longer:
// before each write the file must still have that size, and the write must
// end within it; after the flush the size is checked once more. A change is
// FileChangedError. A failure ends it at the failing step; once a byte has
// reached the file, the failure is PartialWriteIoError or
// PartialWriteFileChangedError, which say what became of each field. The
// file stays open.
void applyPlan(WorkingFile& file, const WritePlan& plan, std::uint64_t checkedSize);

} // namespace quelltide
