#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/executable/working_file.h"
#include "map_check.h"

namespace quelltide::cli {

// One field as read from an executable.
struct FieldValue {
    const Field* field;
    std::uint32_t offset; // in the layout of that executable
    std::string text;     // the field text: bytes, Windows-1251
};

// What check shows of an executable, and what set and reset check before
// they write: whether it is a known build of the game with its code where
// the fields expect it.
struct Inspection {
    std::uint64_t size = 0;
    std::optional<Layout> layout; // the size's; none for a size no supported build has
    BuildRecognition recognition;
    std::array<SiteCheck, kFieldCount> sites; // by field number - 1; none checked without a layout
    // check: what the data files of the executable's folder place, against its limits
    std::optional<MapCheck> map;

    SiteCheck& site(const Field& field) { return sites[static_cast<std::size_t>(field.number - 1)]; }
    const SiteCheck& site(const Field& field) const { return sites[static_cast<std::size_t>(field.number - 1)]; }
};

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
