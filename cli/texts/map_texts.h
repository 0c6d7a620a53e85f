#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/findings.h"
#include "cli/texts/grouped_lines.h"
#include "core/map/data_problems.h"
#include "core/map/load_events.h"
#include "core/map/map_data_reader.h"

// What the command line says of the game's data files and the pools they fill.
namespace quelltide::cli::texts {

// How much of what the data holds (a path, a model's name) a text shows: all
// of it, as check's JSON gives it, or bounded for a line a person reads.
enum class DataShown { Whole, Bounded };

// What check calls a pool: "Buildings".
std::string_view poolName(Pool pool);
// "field 7 (buildings): 5000 is below the 6,012 buildings your data places",
// and the same without the field.
std::string belowWhatTheMapPlaces(const PoolFit& pool);
std::string belowWhatTheMapPlacesText(const PoolFit& pool);
// Whether a pool holds what the map places: "fits", or "too low: the game
// will crash while loading"; never "fits" when the data was not all read
// (`allRead`), for the count is then only what was read.
std::string_view poolFitText(const PoolFit& pool, bool allRead);

// A problem of the data files: where it is ("data/gta3.dat:14", or the name
// slot that names a level file) and what it is.
std::string dataProblemPlace(const DataProblem& problem, std::string_view folder);
std::string dataProblemText(const DataProblem& problem, DataShown shown = DataShown::Bounded);
// After the problems kept: how many more there were.
std::string moreDataProblems(std::uint64_t count);

// A crash or hazard: "crash" or "hazard", its place as check prints it (the
// file relative to the game's folder `folder` and its line, or the slot), and
// what it is.
std::string_view loadEventKind(const LoadEvent& event);
std::string loadEventPlace(const LoadEvent& event, std::string_view folder);
std::string loadEventText(const LoadEvent& event, DataShown shown = DataShown::Bounded);
// The line check prints of a crash or hazard: "crash: data/gta3.dat:41: DATA\\MAPS\\X.IPL cannot be opened; ...".
std::string loadEventLine(const LoadEvent& event, std::string_view folder);
// What a crash or hazard of the cause is, in a few words: "a placement without collision".
std::string_view loadCauseWords(LoadCause cause);
// Why check fails for crashes: "the game crashes while loading this data (2 crashes, listed above)".
std::string crashesFound(std::uint64_t count);

// The lines that tell the crashes, or the hazards, of the map, each after
// "crash: " or "hazard: ": every one, or grouped for a person (groupedLines),
// the first crash marked as where the game stops loading; then how many more
// the report counts but does not keep.
std::vector<std::string> loadEventLines(const MapCheck& map, bool crashes, Listing listing);
// The lines that tell the problems of the data files, in the same way.
std::vector<std::string> dataProblemLines(const MapCheck& map, Listing listing);

// What fit says of a limit it raises, and when it raises none.
std::string raiseLine(const Raise& raise, int margin);
inline constexpr std::string_view kNothingToRaise = "nothing to raise: every pool has room for what the map places";
// Said by fit of a folder without the level files.
std::string noDataToFit(const LevelFileNames& names);
// Said by fit of a pool whose need with the margin no limit holds: the count
// itself, or only the count with the margin.
std::string moreThanALimitHolds(const Raise& raise, int margin);

// A file that this program did not read: its line as check prints it
// ("not checked: data/gta3.dat:3: 'DATA\\X.IPL': not a regular file but a
// pipe (FIFO); not read, so the count is not complete"), its place and what.
std::string uncheckedFileLine(const UncheckedFile& file, std::string_view folderPrefix);
std::string uncheckedFilePlace(const UncheckedFile& file, std::string_view folderPrefix);
std::string uncheckedFileText(const UncheckedFile& file);
// After the files kept: how many more there were.
std::string moreUncheckedFiles(std::uint64_t count);
// The lines that tell the files not read, as loadEventLines tells crashes.
std::vector<std::string> uncheckedFileLines(const MapCheck& map, Listing listing);
// Why check fails, and fit and a write refuse, for files not read.
std::string notAllRead(std::uint64_t count);
// Said by a command that let the executable go while it read the map, and
// found it changed when it came back to write it.
inline constexpr std::string_view kChangedMeanwhile =
    "the file changed while the map was read: nothing written; run the command again";

// A level file's name as its slot holds it (Windows-1251), made safe and
// bounded for a line: "DATA\\GTA3.DAT".
std::string levelFileName(std::string_view slotText);
// Said by check of a folder without the level files that the name slots name.
std::string noDataFiles(const LevelFileNames& names);

} // namespace quelltide::cli::texts
