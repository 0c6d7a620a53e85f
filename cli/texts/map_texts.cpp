#include "cli/texts/map_texts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

#include "cli/texts/count_texts.h"
#include "cli/texts/failure_texts.h"
#include "cli/texts/refusal_texts.h"
#include "cli/texts/safe_text.h"
#include "core/executable/conversions.h"
#include "core/map/game_facts.h"
#include "core/text/windows1251.h"

namespace quelltide::cli::texts {

namespace {

struct PoolWords {
    Pool pool;
    std::string_view name; // as check's table names it
    // What fills it, as a refusal counts it: one, or any other number.
    std::string_view one;
    std::string_view many;
};

constexpr PoolWords kPoolWords[] = {
    {Pool::PtrNode, "PtrNode", "sector node (PtrNode)", "sector nodes (PtrNode)"},
    {Pool::EntryInfoNode, "EntryInfoNode", "dynamic object's sector entry (EntryInfoNode)",
     "dynamic objects' sector entries (EntryInfoNode)"},
    {Pool::Buildings, "Buildings", "building", "buildings"},
    {Pool::Treadables, "Treadables", "treadable", "treadables"},
    {Pool::Dummys, "Dummys", "dummy", "dummys"},
};

const PoolWords& wordsOf(Pool pool) {
    return *std::find_if(std::begin(kPoolWords), std::end(kPoolWords),
                         [&](const PoolWords& w) { return w.pool == pool; });
}

// What the game does with a line or a file, after the token it is about.
struct ProblemWords {
    DataProblemKind kind;
    std::string_view words;
};

constexpr ProblemWords kProblemWords[] = {
    {DataProblemKind::ObjectDatMissing,
     "cannot be opened; without it the game reads whatever its memory holds, which no count can follow"},
    {DataProblemKind::CarriageReturnsOnly,
     "its lines end in a carriage return alone, which ends no line for the game: it reads the file as one line"},
    {DataProblemKind::LineSplit, "longer than the game's 255 bytes: it reads the rest as a line of its own"},
    {DataProblemKind::DirectiveCase, "the game reads directives in capitals only, and passes over this line"},
    {DataProblemKind::UnknownDirective, "no directive the game knows; it passes over this line"},
    {DataProblemKind::ExitNotAlone,
     "the game ends a file at EXIT only where nothing follows it, not even the line break: this one ends nothing"},
    {DataProblemKind::DirectiveWithoutPath,
     "the line ends before its path; the game reads whatever its buffer held there"},
    {DataProblemKind::SectionWordCase,
     "the game reads section words in lower case only: this opens no section, and it passes over the lines up to "
     "the next section word"},
    {DataProblemKind::OutsideSection, "outside a section; the game passes over it"},
    {DataProblemKind::EndNotLowerCase,
     "the game ends a section with a lower-case end only, and reads this line as one of the section"},
    {DataProblemKind::NotPlaceable,
     "an instance of a hier, cars or peds model, which the game places as a map object: what follows depends on "
     "its memory; the count places nothing"},
    {DataProblemKind::DrawDistanceUnset,
     "no draw distance the game reads (atomics outside 1 to 3, or none after them): it keeps what its memory held; "
     "the count takes the model for no big building"},
    {DataProblemKind::NameTooLong, "a name of 24 bytes or more, which overruns the game's buffers of 24"},
    {DataProblemKind::PathTypeUnset,
     "a path group whose type is neither ped nor car, before any group of this file that has one: the game keeps "
     "its nodes nowhere the count knows"},
    {DataProblemKind::NodeTypeUnset,
     "a group's first path node without its type: the game keeps what its memory held; the count takes 0"},
    {DataProblemKind::LightWithoutNames,
     "a light without its two quoted texture names: the game reads on past the line"},
    {DataProblemKind::PedsWithoutModel199,
     "no model has id 199 yet, whose collision every peds line sets: the game crashes here"},
    {DataProblemKind::ObjectDatUnended, "no '*' ends object.dat: the game reads on past the file"},
    {DataProblemKind::ObjectDatLongLine, "a line of 1,024 bytes or more, which overruns the game's buffer"},
    {DataProblemKind::ObjectDatNoName, "its first line names no model: the game takes whatever its buffer held"},
};

// What a collision file's problem says of the entry at byte `number`.
struct CollisionWords {
    DataProblemKind kind;
    std::string_view words;
};

constexpr CollisionWords kCollisionWords[] = {
    {DataProblemKind::CollisionHeaderCut, "the file ends inside the header of the entry at byte "},
    {DataProblemKind::CollisionPastEnd, "the file ends inside the entry at byte "},
    {DataProblemKind::CollisionEntryShort,
     "the game reads more of the entry at byte %s than it holds: what it takes depends on its memory"},
    {DataProblemKind::CollisionNameLong, "the entry at byte %s has a name without a zero byte in its 24"},
};

// "1st", "2nd", "3rd", "11th", "1,251st".
std::string ordinal(std::uint64_t number) {
    const std::uint64_t lastTwo = number % 100;
    const std::uint64_t last = number % 10;
    const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                         : last == 1                    ? "st"
                         : last == 2                    ? "nd"
                         : last == 3                    ? "rd"
                                                        : "th";
    return groupedNumber(number) + suffix;
}

// A signed number with its thousands apart.
std::string groupedSigned(std::int64_t number) {
    return number < 0 ? "-" + groupedNumber(0 - static_cast<std::uint64_t>(number))
                      : groupedNumber(static_cast<std::uint64_t>(number));
}

std::string sectorRange(std::int32_t start, std::int32_t end) {
    return start == end ? groupedSigned(start) : groupedSigned(start) + " to " + groupedSigned(end);
}

// A file of the game's data as a line names it: relative to the game's folder
// `folder` (its path with the closing separator), and bounded (shownPath).
std::string dataFileShown(std::string_view file, std::string_view folder) {
    if (!folder.empty() && file.substr(0, folder.size()) == folder) file.remove_prefix(folder.size());
    return shownPath(file);
}

// The place of what a level file that a name slot names meets: "the default.dat slot".
std::string slotPlace(int field) {
    return "the " + std::string(fieldByNumber(field).key) + " slot";
}

// The file that an entry of a list is in, as its group names it, or the name
// slot (`slot`) that names a level file when `file` is empty.
std::string groupPlace(const std::string& file, int slot, std::string_view folder) {
    return file.empty() ? slotPlace(slot) : dataFileShown(file, folder);
}

// Where something is met: its file, relative to the game's folder, and line; or the name slot.
std::string placeOf(const std::string& file, std::uint64_t line, int slot, std::string_view folder) {
    return file.empty() ? slotPlace(slot) : dataFileShown(file, folder) + ":" + std::to_string(line);
}

// After the entries of a list that a report keeps, how many `more` it counted past them.
std::string pastTheKept(const std::string& more, std::size_t kept) {
    return std::string(kEllipsis) + " and " + more + " after the first " + groupedNumber(kept) +
           ", which the count does not keep";
}

// A person reads each cause in this many files, each kind of problem in this
// many: what the rest hold is counted on one line.
constexpr std::size_t kFilesPerCause = 2;
constexpr std::size_t kFilesPerProblemKind = 1;

// How a grouped list marks the first crash, where the game stops loading.
constexpr std::string_view kFirstCrashPrefix = "crash, where the game stops loading: ";

struct CauseWords {
    LoadCause cause;
    std::string_view words;
};

constexpr CauseWords kCauseWords[] = {
    {LoadCause::MissingFile, "a file that cannot be opened"},
    {LoadCause::EffectModel, "a 2dfx effect for a model that does not exist"},
    {LoadCause::NoCollision, "a placement without collision"},
    {LoadCause::PathObjects, "a treadable past the path finder's table"},
    {LoadCause::ModelId, "an id outside the game's table"},
    {LoadCause::ModelStore, "a definition past its store"},
    {LoadCause::ObjectInfo, "an object.dat entry past its table"},
    {LoadCause::OutsideWorld, "a placement reaching outside the world"},
};
static_assert(std::size(kCauseWords) == kLoadCauses.size(), "every cause has its words");

} // namespace

std::string_view poolName(Pool pool) {
    return wordsOf(pool).name;
}

std::string belowWhatTheMapPlaces(const PoolFit& pool) {
    return fieldLabel(*pool.field) + ": " + belowWhatTheMapPlacesText(pool);
}

std::string belowWhatTheMapPlacesText(const PoolFit& pool) {
    return decimalText(pool.limit) + " is below the " +
           counted(pool.placed, wordsOf(pool.pool).one, wordsOf(pool.pool).many) + " your data places";
}

std::string_view poolFitText(const PoolFit& pool, bool allRead) {
    if (!pool.fits()) return "too low: the game will crash while loading";
    return allRead ? "fits" : "holds what was read, but the data was not all read";
}

std::string dataProblemPlace(const DataProblem& problem, std::string_view folder) {
    if (problem.file.empty()) return slotPlace(problem.nameField);
    const std::string file = dataFileShown(problem.file, folder);
    return problem.line == 0 ? file : file + ":" + std::to_string(problem.line);
}

std::string dataProblemText(const DataProblem& problem, DataShown shown) {
    const std::string token = quoted(problem.token);
    switch (problem.kind) {
    case DataProblemKind::DeviceName:
        return token + ": Windows' device " + problem.path + ", no file: the game opens it and reads nothing from it";
    case DataProblemKind::Utf16Text:
        return std::string("UTF-16 (") + (problem.number == 0 ? "little" : "big") +
               "-endian): the game reads it byte by byte, and a zero byte ends the text of each line, so it reads "
               "almost nothing of it: save it as plain text";
    case DataProblemKind::AmbiguousName:
        return token + ": several files have this name in different letter case; " +
               (shown == DataShown::Whole ? problem.path : shownPath(problem.path)) + " was read";
    case DataProblemKind::TooFewValues:
        return token + ": the game needs " + std::to_string(problem.number) + " values here and passes over the line";
    case DataProblemKind::CarLineShort:
        return token + ": the game needs " + std::to_string(problem.number) +
               " values for a vehicle of this type and takes the others from its memory";
    case DataProblemKind::UnknownModelId:
        return "model id " + token + " is defined nowhere before it; it places nothing";
    case DataProblemKind::TooManyEntries:
        return "more " + problem.token + " than the game's " +
               groupedNumber(static_cast<std::uint64_t>(problem.number)) + ": it writes past its table";
    default: break;
    }
    for (const CollisionWords& words : kCollisionWords) {
        if (words.kind != problem.kind) continue;
        std::string text(words.words);
        const std::string at = groupedNumber(static_cast<std::uint64_t>(problem.number));
        const auto mark = text.find("%s");
        return mark == std::string::npos ? text + at : text.replace(mark, 2, at);
    }
    const auto words = std::find_if(std::begin(kProblemWords), std::end(kProblemWords),
                                    [&](const ProblemWords& w) { return w.kind == problem.kind; });
    const std::string_view what = words == std::end(kProblemWords) ? "a problem" : words->words;
    return problem.token.empty() ? std::string(what) : token + ": " + std::string(what);
}

std::string moreDataProblems(std::uint64_t count) {
    return counted(count, "more problem", "more problems") + " of the data files";
}

std::string_view loadEventKind(const LoadEvent& event) {
    return loadCauseName(event.cause).crash ? "crash" : "hazard";
}

std::string loadEventPlace(const LoadEvent& event, std::string_view folder) {
    return placeOf(event.file, event.line, event.slot, folder);
}

std::string loadEventText(const LoadEvent& event, DataShown shown) {
    const auto number = [&] { return groupedSigned(event.number); };
    const std::string subject = shown == DataShown::Whole ? event.subject : shownBounded(event.subject);
    switch (event.cause) {
    case LoadCause::MissingFile: {
        const std::string why = event.folder      ? ": it is a folder"
                                : event.openError ? ": " + ioErrorText(*event.openError)
                                                  : "";
        return subject + " cannot be opened" + why + "; the game crashes while loading it";
    }
    case LoadCause::EffectModel:
        return "a 2dfx effect for model id " + number() + ", which no model has; the game crashes adding it";
    case LoadCause::NoCollision:
        return "model id " + number() + " (" + subject + ") has no collision at all; the game crashes placing it";
    case LoadCause::PathObjects:
        return "the " + ordinal(static_cast<std::uint64_t>(event.number)) +
               " treadable; the game's path finder holds " + groupedNumber(game::kPathFinderObjects) +
               ", whatever the Treadables limit, and writes past its table";
    case LoadCause::ModelId:
        if (event.pathGroup)
            return "path group " + number() + " lies outside the path finder's 0 to " +
                   groupedNumber(game::kPathGroups - 1) + "; the game writes past its table";
        return "model id " + number() + " lies outside the game's 0 to " + groupedNumber(game::kModelIds - 1) +
               "; the game writes past its model table";
    case LoadCause::ModelStore: {
        const game::StoreSize& store = game::storeSize(event.store);
        return "the " + ordinal(static_cast<std::uint64_t>(event.number)) + " " + std::string(store.name) +
               " entry; the game's store holds " + groupedNumber(store.size) +
               (event.store == game::Store::Simple ? ", 8 of them its own," : "") + " and it writes past it";
    }
    case LoadCause::ObjectInfo:
        return "object.dat's " + ordinal(static_cast<std::uint64_t>(event.number) + 1) +
               " entry; the game's table holds " + groupedNumber(game::kObjectInfos) + ", and it writes past it";
    case LoadCause::OutsideWorld: break;
    }
    return "its box reaches sectors " + sectorRange(event.sectors.xStart, event.sectors.xEnd) + " by " +
           sectorRange(event.sectors.yStart, event.sectors.yEnd) + "; the world has 0 to " +
           groupedNumber(game::kSectorsPerSide - 1) + " each way, and the game writes outside it";
}

std::string loadEventLine(const LoadEvent& event, std::string_view folder) {
    return std::string(loadEventKind(event)) + ": " + loadEventPlace(event, folder) + ": " + loadEventText(event);
}

std::string_view loadCauseWords(LoadCause cause) {
    return std::find_if(std::begin(kCauseWords), std::end(kCauseWords),
                        [&](const CauseWords& words) { return words.cause == cause; })
        ->words;
}

std::vector<std::string> loadEventLines(const MapCheck& map, bool crashes, Listing listing) {
    const std::vector<LoadEvent>& events = crashes ? map.report.crashes : map.report.hazards;
    const std::uint64_t omitted = crashes ? map.report.crashesOmitted : map.report.hazardsOmitted;
    const std::string prefix = crashes ? "crash: " : "hazard: ";
    const std::string more =
        crashes ? counted(omitted, "more crash", "more crashes") : counted(omitted, "more hazard", "more hazards");
    std::vector<std::string> lines;
    if (listing == Listing::Every) {
        for (const LoadEvent& event : events)
            lines.push_back(loadEventLine(event, map.folder));
        if (omitted > 0) lines.push_back(prefix + more);
        return lines;
    }
    std::vector<ListEntry> entries;
    for (const LoadEvent& event : events)
        entries.push_back({static_cast<int>(event.cause), groupPlace(event.file, event.slot, map.folder), event.line,
                           loadEventPlace(event, map.folder) + ": " + loadEventText(event)});
    for (const std::string& line : groupedLines(entries, kFilesPerCause))
        // The game stops at the first crash, the first line: the others are what it meets once that one is mended.
        lines.push_back((crashes && lines.empty() ? std::string(kFirstCrashPrefix) : prefix) + line);
    if (omitted > 0) lines.push_back(prefix + pastTheKept(more, events.size()));
    return lines;
}

std::vector<std::string> dataProblemLines(const MapCheck& map, Listing listing) {
    const MapDataReport& report = map.report;
    const std::string more = moreDataProblems(report.problemsOmitted);
    std::vector<std::string> lines;
    std::vector<ListEntry> entries;
    for (const DataProblem& problem : report.problems) {
        std::string line = dataProblemPlace(problem, map.folder) + ": " + dataProblemText(problem);
        if (listing == Listing::Every)
            lines.push_back(std::move(line));
        else
            entries.push_back({static_cast<int>(problem.kind), groupPlace(problem.file, problem.nameField, map.folder),
                               problem.line, std::move(line)});
    }
    if (listing == Listing::Grouped) lines = groupedLines(entries, kFilesPerProblemKind);
    if (report.problemsOmitted > 0)
        lines.push_back(listing == Listing::Every ? more : pastTheKept(more, report.problems.size()));
    return lines;
}

std::string crashesFound(std::uint64_t count) {
    return "the game crashes while loading this data (" + counted(count, "crash", "crashes") + ", listed above)";
}

std::string levelFileName(std::string_view slotText) {
    return shownBounded(windows1251ToUtf8(slotText));
}

std::string raiseLine(const Raise& raise, int margin) {
    return fieldLabel(*raise.field) + ": " + decimalText(raise.limit) + " -> " + std::to_string(raise.raised) + " (" +
           groupedNumber(raise.placed) + " placed + " + std::to_string(margin) + " %)";
}

std::string noDataToFit(const LevelFileNames& names) {
    return "no " + levelFileName(names.defaultDat) + " or " + levelFileName(names.gta3Dat) +
           " in this folder: no map to fit the pools to; nothing written";
}

std::string moreThanALimitHolds(const Raise& raise, int margin) {
    const std::string most = " (" + groupedNumber(std::numeric_limits<std::int32_t>::max()) + ")";
    if (raise.placed > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return fieldLabel(*raise.field) + ": the map places " + groupedNumber(raise.placed) +
               ", more than a limit holds" + most + "; nothing written";
    return fieldLabel(*raise.field) + ": the map places " + groupedNumber(raise.placed) +
           ", which a limit holds, but " + std::to_string(margin) + " % more is " +
           groupedNumber(static_cast<std::uint64_t>(raise.raised)) + ", more than a limit holds" + most +
           ": a smaller --margin fits; nothing written";
}

std::string uncheckedFilePlace(const UncheckedFile& file, std::string_view folderPrefix) {
    return placeOf(file.file, file.line, file.slot, folderPrefix);
}

std::string uncheckedFileText(const UncheckedFile& file) {
    std::string why;
    switch (file.why) {
    case UncheckedFile::Why::NotARegularFile:
        why = "not a regular file but " + std::string(fileKindName(file.kind));
        break;
    case UncheckedFile::Why::OutsideFolder: why = "it leads out of the game's folder (the game would try it)"; break;
    case UncheckedFile::Why::Unreadable:
        why = file.error ? ioErrorText(*file.error) : std::string("it cannot be read");
        break;
    }
    return quoted(file.written) + ": " + why + "; not read, so the count is not complete";
}

std::string uncheckedFileLine(const UncheckedFile& file, std::string_view folderPrefix) {
    return "not checked: " + uncheckedFilePlace(file, folderPrefix) + ": " + uncheckedFileText(file);
}

std::string moreUncheckedFiles(std::uint64_t count) {
    return "not checked: " + counted(count, "more file", "more files") + " not read";
}

std::vector<std::string> uncheckedFileLines(const MapCheck& map, Listing listing) {
    const MapDataReport& report = map.report;
    const std::string prefix = "not checked: ";
    std::vector<std::string> lines;
    if (listing == Listing::Every) {
        for (const UncheckedFile& file : report.unchecked)
            lines.push_back(uncheckedFileLine(file, map.folder));
        if (report.uncheckedOmitted > 0) lines.push_back(moreUncheckedFiles(report.uncheckedOmitted));
        return lines;
    }
    std::vector<ListEntry> entries;
    for (const UncheckedFile& file : report.unchecked)
        entries.push_back({static_cast<int>(file.why), groupPlace(file.file, file.slot, map.folder), file.line,
                           uncheckedFilePlace(file, map.folder) + ": " + uncheckedFileText(file)});
    for (const std::string& line : groupedLines(entries, kFilesPerCause))
        lines.push_back(prefix + line);
    if (report.uncheckedOmitted > 0)
        lines.push_back(
            prefix + pastTheKept(counted(report.uncheckedOmitted, "more file", "more files"), report.unchecked.size()));
    return lines;
}

std::string notAllRead(std::uint64_t count) {
    return "the data was not all read (" + counted(count, "file", "files") +
           " not checked, listed above): what it needs is at least what is counted";
}

std::string noDataFiles(const LevelFileNames& names) {
    return "data: no " + levelFileName(names.defaultDat) + " or " + levelFileName(names.gta3Dat) +
           " in this folder: the pools are not checked against the map";
}

} // namespace quelltide::cli::texts
