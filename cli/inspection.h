#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/findings.h"
#include "core/executable/field_table.h"
#include "core/executable/working_file.h"

namespace quelltide::cli {

// Inspects a file of `size` bytes that was just opened: reads its head
// (kPeHeadSize bytes, or all of a shorter file) from where a fresh open
// stands, its start, and with a supported size the bytes of every pool site
// in one positioned read.
Inspection inspect(WorkingFile& file, std::uint64_t size);

// What makes the executable unfit to have the fields that `among` picks
// written, one line each: a build that is not recognised, then each of those
// fields whose site is not as expected, in field-number order. Nothing for a
// file without a layout, which has no field to write.
std::vector<std::string> gameProblems(const Inspection& inspection, const std::function<bool(const Field&)>& among);

} // namespace quelltide::cli
