#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/executable/value_rules.h"
#include "core/map/map_data_reader.h"

// What the commands find, as plain values: the commands fill them, the texts
// (cli/texts/) word them. Nothing here reads, writes or words anything.
namespace quelltide::cli {

// One field as read from an executable.
struct FieldValue {
    const Field* field;
    std::uint32_t offset; // in the layout of that executable
    std::string text;     // the field text: bytes, Windows-1251
};

// A pool that the map fills at load, against its limit in the executable.
struct PoolFit {
    Pool pool;
    const Field* field; // the limit field that sizes it
    std::uint64_t placed;
    std::int32_t limit;

    // A pool smaller than what the data places crashes the game while it loads.
    bool fits() const { return limit >= 0 && placed <= static_cast<std::uint64_t>(limit); }
};

// What the data files of the game's folder place into the pools the map
// fills, whether the limits hold it, and what crashes the game whatever they are.
struct MapCheck {
    LevelFileNames names; // the level files read first
    std::string folder;   // the game's, with its closing separator: the start of each data file's path
    MapDataReport report;
    std::vector<PoolFit> pools; // in the order of kMapPools; none when the folder holds no data files
};

// What check shows of an executable, and what set and reset check before
// they write: whether it is a known build of the game with its code where
// the fields expect it.
struct Inspection {
    std::uint64_t size = 0;
    std::optional<Layout> layout; // the size's; none for a size no supported build has
    BuildRecognition recognition;
    std::array<SiteCheck, kFieldCount> sites; // by field number - 1; none checked without a layout
    // check and fit: what the data files of the executable's folder place, against its limits
    std::optional<MapCheck> map;
    // check and fit: why the game cannot take the value of a pool limit, by field number - 1
    std::array<std::optional<ValueProblem>, kFieldCount> values;

    SiteCheck& site(const Field& field) { return sites[static_cast<std::size_t>(field.number - 1)]; }
    const SiteCheck& site(const Field& field) const { return sites[static_cast<std::size_t>(field.number - 1)]; }
    const std::optional<ValueProblem>& value(const Field& field) const {
        return values[static_cast<std::size_t>(field.number - 1)];
    }
};

// A pool limit that fit raises: from `limit` to what the map places with the margin.
struct Raise {
    const Field* field;
    std::int32_t limit;
    std::uint64_t placed;
    std::int64_t raised;
};

// The cases of check's verdict, in the order that decides it: the first that
// holds is the verdict.
enum class VerdictCase {
    NoLayout,      // a size that no build has: nothing is checked
    Crash,         // the data crashes the game while it loads, whatever the limits
    NotAllChecked, // a file that the data names was not read (MapDataReport::unchecked): the count is incomplete
    LimitsTooLow,  // a pool limit below what the map places
    Fits,          // every pool holds what the map places
    NoMapData,     // neither level file is beside the executable
};

// What check concludes, for a person: what to do next.
struct Verdict {
    VerdictCase verdictCase = VerdictCase::NoLayout;
    std::vector<PoolFit> tooLow;     // LimitsTooLow, in field order
    bool fitNeedsForce = false;      // LimitsTooLow: fit refuses this executable without --force
    std::optional<PoolFit> tightest; // Fits: the pool with the least room for its limit
    std::size_t raisesForMargin = 0; // LimitsTooLow, Fits: the limits fit would raise for its margin
    int fitMargin = 0;               // LimitsTooLow, Fits: the margin that fit gives unless told
};

} // namespace quelltide::cli
