#include "cli/patching.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "cli/inspection.h"
#include "cli/map_check.h"
#include "cli/texts/failure_texts.h"
#include "cli/texts/map_texts.h"
#include "cli/texts/refusal_texts.h"
#include "core/executable/conversions.h"
#include "core/executable/failures.h"
#include "core/executable/field_reading.h"
#include "core/executable/game_builds.h"
#include "core/executable/pe_header.h"
#include "core/executable/value_rules.h"
#include "core/executable/working_file.h"
#include "core/executable/write_plan.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/windows1251.h"

namespace quelltide::cli {

namespace {

std::string bytesFromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto high = hexDigitValue(hex[i]);
        const auto low = hexDigitValue(hex[i + 1]);
        if (!high || !low) break;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    if (bytes.size() * 2 != hex.size()) throw ConvertError(texts::notHexBytes(hex));
    if (bytes.find('\0') != std::string::npos) throw ConvertError(texts::holdsZeroByte(hex));
    return bytes;
}

// The pool limits among `texts`, by field number, which the map's count is
// to be held to.
std::map<int, std::int32_t> poolLimitsAmong(const std::map<int, std::string>& texts) {
    std::map<int, std::int32_t> limits;
    for (const auto& [number, text] : texts)
        if (mapPoolOf(fieldByNumber(number))) limits[number] = parseInteger(text);
    return limits;
}

// The level files as the game will read their names once `texts` are written.
LevelFileNames levelFilesOnceWritten(WorkingFile& file, std::uint64_t size, Layout layout,
                                     const std::map<int, std::string>& texts) {
    const auto nameOf = [&](int number) {
        const auto text = texts.find(number);
        return slotNameAsTheGameReads(file, size, layout, fieldByNumber(number),
                                      text == texts.end() ? std::nullopt : std::optional(text->second));
    };
    return {nameOf(kDefaultDatField), nameOf(kGta3DatField)};
}

// What the map's load will take from the executable once `texts` are
// written: the level files, and each table's size as the text to write
// gives it, else the executable.
ExecutableInputs inputsOnceWritten(WorkingFile& file, std::uint64_t size, Layout layout,
                                   const std::map<int, std::string>& texts) {
    const auto sizeOf = [&](int number) {
        const auto text = texts.find(number);
        return parseInteger(text == texts.end() ? readFieldText(file, layout, fieldByNumber(number)) : text->second);
    };
    return {levelFilesOnceWritten(file, size, layout, texts), imageTableSizes(sizeOf)};
}

// What keeps data not all read from being written for: each file not read, and that the count is not complete.
void addUnchecked(const MapCheck& map, std::vector<std::string>& problems, texts::Listing listing) {
    const MapDataReport& report = map.report;
    if (report.allRead()) return;
    for (std::string& line : texts::uncheckedFileLines(map, listing))
        problems.push_back(std::move(line));
    problems.push_back(texts::notAllRead(report.uncheckedCount()));
}

// What keeps a map so read from being written for: a pool limit below its
// count, a count of data not all read.
std::vector<std::string> mapProblems(const MapCheck& map, texts::Listing listing) {
    std::vector<std::string> problems;
    for (const PoolFit& pool : map.pools)
        if (!pool.fits()) problems.push_back(texts::belowWhatTheMapPlaces(pool));
    addUnchecked(map, problems, listing);
    return problems;
}

// What a write weighs of the executable: its size, the bytes its inspection
// reads (the head and the pool sites) and every field's slot. Read before it
// is let go while the map is read, and again once it is opened to be
// written, so that a file changed or put in its place meanwhile is never
// written over what was read.
struct Weighed {
    std::uint64_t size;
    Bytes bytes;
    bool operator==(const Weighed& other) const { return size == other.size && bytes == other.bytes; }
};

Weighed weighed(WorkingFile& file, std::uint64_t size, Layout layout) {
    Weighed read{size, {}};
    const auto append = [&](std::uint32_t offset, std::size_t count) {
        file.position(offset);
        const Bytes bytes = file.read(count);
        read.bytes.insert(read.bytes.end(), bytes.begin(), bytes.end());
    };
    append(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, kPeHeadSize)));
    const ByteRange sites = poolSiteRange(layout);
    append(sites.offset, sites.size);
    for (const Field& field : kFields)
        append(field.offset(layout), field.readWidth);
    return read;
}

// Opens the executable for a command that writes: for reading and writing,
// kept from other writers, or in a dry run for reading only.
void openToWrite(WorkingFile& file, const std::string& executable, WriteChoices choices) {
    if (choices.dryRun)
        file.openReadOnly(executable);
    else
        file.open(executable, OtherWriters::Refused);
}

// The writes of `texts`, every text converted before anything is written (ConvertError).
WritePlan planOf(Layout layout, const std::map<int, std::string>& texts) {
    return planWrites(layout, [&](const Field& field) -> std::optional<std::string> {
        const auto text = texts.find(field.number);
        if (text == texts.end()) return std::nullopt;
        return text->second;
    });
}

// What keeps `texts` from being written into an executable so inspected: an
// unknown build, an unexpected site of a field being written, a value the
// game cannot take.
std::vector<std::string> writeProblems(const Inspection& inspection, const std::map<int, std::string>& texts) {
    std::vector<std::string> problems =
        gameProblems(inspection, [&](const Field& field) { return texts.count(field.number) > 0; });
    for (const auto& [number, text] : texts) {
        const Field& field = fieldByNumber(number);
        if (const auto problem = valueProblem(field, text))
            problems.push_back(texts::valueProblemLine(field, *problem));
    }
    return problems;
}

// Refuses the command when `problems` do and `force` does not write over them.
void refuseUnlessForced(const std::vector<std::string>& problems, WriteChoices choices) {
    if (!problems.empty() && !choices.force) throw WriteRefused(problems);
}

// Opens the executable again to write it, after it was let go while the map
// was read: refused (Error) unless what a write weighs is as read before.
void reopenUnchanged(WorkingFile& file, const std::string& executable, WriteChoices choices, Layout layout,
                     const Weighed& before) {
    openToWrite(file, executable, choices);
    const std::uint64_t size = file.size();
    if (size != before.size || !(weighed(file, size, layout) == before))
        throw Error(std::string(texts::kChangedMeanwhile));
}

// Applies the plan, unless `problems` refuse it and `force` does not write
// over them, or the run is a dry one; the problems written over.
std::vector<std::string> writeUnlessRefused(WorkingFile& file, const WritePlan& plan, std::uint64_t size,
                                            std::vector<std::string> problems, WriteChoices choices) {
    refuseUnlessForced(problems, choices);
    if (!choices.dryRun) applyPlan(file, plan, size);
    file.close();
    return problems;
}

// What the executable open in `file`, just opened, says for its map to be
// read: its inspection, with the values of its pool limits checked, and with
// a supported size what the load takes from it and the limits of the tables
// the data fills.
struct BeforeTheMap {
    Inspection inspection;
    std::optional<ExecutableInputs> inputs;
    std::map<int, std::int32_t> limits;
};

BeforeTheMap readBeforeTheMap(WorkingFile& file) {
    BeforeTheMap read{inspect(file, file.size()), std::nullopt, {}};
    if (const auto layout = read.inspection.layout) {
        const LevelFileNames names = levelFilesOnceWritten(file, read.inspection.size, *layout, {});
        for (const Field& field : kFields) {
            const bool site = poolSizeSite(field) != nullptr;
            if (!site && !mapPoolOf(field)) continue;
            const std::string text = readFieldText(file, *layout, field);
            if (site) read.inspection.values[static_cast<std::size_t>(field.number - 1)] = valueProblem(field, text);
            if (mapPoolOf(field)) read.limits[field.number] = parseInteger(text);
        }
        read.inputs = ExecutableInputs{names, imageTableSizes([&](int field) { return read.limits.at(field); })};
    }
    return read;
}

} // namespace

std::string executablePath(FileSystem& fileSystem, const std::string& path) {
    const std::string_view name = kExecutableName;
    std::optional<std::vector<std::string>> entries;
    try {
        entries = fileSystem.folderEntries(path);
    } catch (const IoError&) {
        // A folder that may be entered but not listed can still hold the
        // file by its exact name; the open that follows says if it does not.
        return fileSystem.childPath(path, name);
    }
    if (!entries) return path;

    std::vector<std::string> matches;
    std::copy_if(entries->begin(), entries->end(), std::back_inserter(matches),
                 [&](const std::string& entry) { return equalIgnoringAsciiCase(entry, name); });
    // Which of two names Windows would open is not this program's to guess, even when one is exact.
    if (matches.size() > 1) {
        std::sort(matches.begin(), matches.end());
        throw Error(texts::severalExecutables(matches));
    }
    // With no match the open that follows reports the missing file.
    return fileSystem.childPath(path, matches.empty() ? name : std::string_view(matches.front()));
}

ExecutableFields readFields(FileSystem& fileSystem, const std::string& path) {
    WorkingFile file(fileSystem);
    ExecutableFields read{executablePath(fileSystem, path), nullptr, {}};
    file.openReadOnly(read.path);
    const std::uint64_t size = file.size();
    const Layout layout = requireLayout(size);
    read.build = buildWithSize(size);
    readFieldTexts(file, layout, [&](const Field& field, std::string text) {
        read.values.push_back({&field, field.offset(layout), text});
    });
    file.close();
    return read;
}

Inspection checkExecutable(FileSystem& fileSystem, const std::string& path) {
    WorkingFile file(fileSystem);
    const std::string executable = executablePath(fileSystem, path);
    file.openReadOnly(executable);
    BeforeTheMap read = readBeforeTheMap(file);
    file.close();
    if (read.inputs) read.inspection.map = checkMap(fileSystem, executable, *read.inputs, read.limits);
    return read.inspection;
}

std::string fieldTextFromArgument(const Field& field, const std::string& argument, bool hex) {
    if (hex) return bytesFromHex(argument);
    if (argument.find('\0') != std::string::npos) throw ConvertError(texts::holdsZeroByte(argument));
    if (!isValidUtf8(argument)) throw ConvertError(texts::notValidUtf8(argument));
    if (const auto encoded = utf8ToWindows1251(argument)) return *encoded;
    // An integer is plain ASCII: a limit's text that Windows-1251 cannot hold is no integer either.
    if (field.group() == FieldGroup::Limits) throw NotAnIntegerError(argument);
    throw ConvertError(texts::notInWindows1251(argument));
}

std::map<int, std::string> defaultTexts(FieldGroups groups) {
    std::map<int, std::string> texts;
    for (const Field& field : kFields) {
        if (groups.includes(field.group())) texts.emplace(field.number, std::string(field.defaultText));
    }
    return texts;
}

std::vector<std::string> writeFields(FileSystem& fileSystem, const std::string& path,
                                     const std::map<int, std::string>& texts, WriteChoices choices) {
    WorkingFile file(fileSystem);
    const std::string executable = executablePath(fileSystem, path);
    openToWrite(file, executable, choices);
    const std::uint64_t size = file.size();
    const Layout layout = requireLayout(size);
    const WritePlan plan = planOf(layout, texts);
    std::vector<std::string> problems = writeProblems(inspect(file, size), texts);
    // A pool limit is held to the map, which is read without holding the executable.
    const std::map<int, std::int32_t> limits = poolLimitsAmong(texts);
    if (limits.empty()) return writeUnlessRefused(file, plan, size, std::move(problems), choices);
    const ExecutableInputs inputs = inputsOnceWritten(file, size, layout, texts);
    const Weighed before = weighed(file, size, layout);
    file.close();
    for (std::string& problem : mapProblems(checkMap(fileSystem, executable, inputs, limits), choices.listing))
        problems.push_back(std::move(problem));
    refuseUnlessForced(problems, choices);
    reopenUnchanged(file, executable, choices, layout, before);
    return writeUnlessRefused(file, plan, size, std::move(problems), choices);
}

std::vector<Raise> raisesFor(const MapCheck& map, int margin) {
    std::vector<Raise> raises;
    for (const PoolFit& pool : map.pools) {
        // Past 2^40 a count is as good as endless, and no limit holds it anyway; a pool needs a slot.
        constexpr std::uint64_t kEndless = std::uint64_t{1} << 40;
        const std::uint64_t withMargin =
            pool.placed > kEndless ? kEndless : (pool.placed * static_cast<std::uint64_t>(100 + margin) + 99) / 100;
        const auto need = static_cast<std::int64_t>(std::max<std::uint64_t>(withMargin, 1));
        if (need > pool.limit) raises.push_back({pool.field, pool.limit, pool.placed, need});
    }
    return raises;
}

Fitting fitPools(FileSystem& fileSystem, const std::string& path, int margin, WriteChoices choices,
                 const std::function<void(const MapCheck&)>& mapRead) {
    WorkingFile file(fileSystem);
    const std::string executable = executablePath(fileSystem, path);
    // Everything is read before the executable is opened to be written.
    file.openReadOnly(executable);
    BeforeTheMap read = readBeforeTheMap(file);
    Fitting fitting{std::move(read.inspection), {}, {}};
    const Inspection& inspection = fitting.inspection;
    if (!inspection.layout) throw UnsupportedSizeError(inspection.size);
    const Weighed before = weighed(file, inspection.size, *inspection.layout);
    file.close();
    fitting.inspection.map = checkMap(fileSystem, executable, *read.inputs, read.limits);
    const MapCheck& map = *inspection.map;
    if (!map.report.holdsDataFiles) throw Error(texts::noDataToFit(map.names));
    mapRead(map);
    fitting.raises = raisesFor(map, margin);

    std::map<int, std::string> texts;
    for (const Raise& raise : fitting.raises) {
        if (raise.raised > std::numeric_limits<std::int32_t>::max())
            throw Error(texts::moreThanALimitHolds(raise, margin));
        texts[raise.field->number] = std::to_string(raise.raised);
    }
    std::vector<std::string> problems = writeProblems(inspection, texts);
    // A full texture store is mended by the raise of its field: only the other crashes refuse.
    const std::uint64_t unmended = map.report.crashCount() - map.report.crashesALimitMends;
    if (unmended > 0) {
        for (std::string& line : texts::loadEventLines(map, true, choices.listing, false))
            problems.push_back(std::move(line));
        problems.push_back(texts::crashesFound(unmended));
    }
    addUnchecked(map, problems, choices.listing);
    refuseUnlessForced(problems, choices);
    reopenUnchanged(file, executable, choices, *inspection.layout, before);
    fitting.overridden =
        writeUnlessRefused(file, planOf(*inspection.layout, texts), inspection.size, std::move(problems), choices);
    return fitting;
}

} // namespace quelltide::cli
