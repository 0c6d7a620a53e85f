#include "cli/patching.h"

#include <algorithm>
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

// The pool limits among `texts` that are below what the data files of the
// executable's folder place, read from the level files that the name slots
// will name once `texts` are written. Nothing is read without a pool limit to write.
std::vector<PoolFit> poolsBelowTheMap(FileSystem& fileSystem, const std::string& executable, WorkingFile& file,
                                      std::uint64_t size, Layout layout, const std::map<int, std::string>& texts) {
    std::map<int, std::int32_t> limits;
    for (const auto& [number, text] : texts)
        if (mapPoolOf(fieldByNumber(number))) limits[number] = parseInteger(text);
    if (limits.empty()) return {};
    // A level file's name as the game will read it once `texts` are written.
    const auto nameOf = [&](int number) {
        const auto text = texts.find(number);
        return slotNameAsTheGameReads(file, size, layout, fieldByNumber(number),
                                      text == texts.end() ? std::nullopt : std::optional(text->second));
    };
    const LevelFileNames names{nameOf(kDefaultDatField), nameOf(kGta3DatField)};
    std::vector<PoolFit> below;
    for (const PoolFit& pool : checkMap(fileSystem, executable, names, limits).pools)
        if (!pool.fits()) below.push_back(pool);
    return below;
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

// Applies the plan, unless `problems` refuse it and `force` does not write
// over them, or the run is a dry one; the problems written over.
std::vector<std::string> writeUnlessRefused(WorkingFile& file, const WritePlan& plan, std::uint64_t size,
                                            std::vector<std::string> problems, WriteChoices choices) {
    if (!problems.empty() && !choices.force) throw WriteRefused(std::move(problems));
    if (!choices.dryRun) applyPlan(file, plan, size);
    file.close();
    return problems;
}

// Inspects an executable opened at its start, and with a supported size
// checks the values of its pool limits and reads the data files beside it, as
// its name slots name them, against those limits: once the executable is
// closed, unless the command goes on to write it.
enum class AfterReading { Close, KeepOpen };
Inspection inspectWithTheMap(FileSystem& fileSystem, const std::string& executable, WorkingFile& file,
                             AfterReading after) {
    Inspection inspection = inspect(file, file.size());
    std::optional<LevelFileNames> names;
    std::map<int, std::int32_t> limits;
    if (const auto layout = inspection.layout) {
        const auto nameOf = [&](int field) {
            return slotNameAsTheGameReads(file, inspection.size, *layout, fieldByNumber(field));
        };
        names = LevelFileNames{nameOf(kDefaultDatField), nameOf(kGta3DatField)};
        for (const Field& field : kFields) {
            if (!poolSizeSite(field)) continue;
            const std::string text = readFieldText(file, *layout, field);
            inspection.values[static_cast<std::size_t>(field.number - 1)] = valueProblem(field, text);
            if (mapPoolOf(field)) limits[field.number] = parseInteger(text);
        }
    }
    if (after == AfterReading::Close) file.close();
    if (names) inspection.map = checkMap(fileSystem, executable, *names, limits);
    return inspection;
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
    return inspectWithTheMap(fileSystem, executable, file, AfterReading::Close);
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
    for (const PoolFit& pool : poolsBelowTheMap(fileSystem, executable, file, size, layout, texts))
        problems.push_back(texts::belowWhatTheMapPlaces(pool));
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
                 texts::Listing listing) {
    WorkingFile file(fileSystem);
    const std::string executable = executablePath(fileSystem, path);
    openToWrite(file, executable, choices);
    Fitting fitting{inspectWithTheMap(fileSystem, executable, file, AfterReading::KeepOpen), {}, {}};
    const Inspection& inspection = fitting.inspection;
    if (!inspection.layout) throw UnsupportedSizeError(inspection.size);
    const MapCheck& map = *inspection.map;
    if (!map.report.holdsDataFiles) throw Error(texts::noDataToFit(map.names));
    fitting.raises = raisesFor(map, margin);

    std::map<int, std::string> texts;
    for (const Raise& raise : fitting.raises) {
        if (raise.raised > std::numeric_limits<std::int32_t>::max()) throw Error(texts::moreThanALimitHolds(raise));
        texts[raise.field->number] = std::to_string(raise.raised);
    }
    std::vector<std::string> problems = writeProblems(inspection, texts);
    if (map.report.crashCount() > 0) {
        for (std::string& line : texts::loadEventLines(map, true, listing))
            problems.push_back(std::move(line));
        problems.push_back(texts::crashesFound(map.report.crashCount()));
    }
    fitting.overridden =
        writeUnlessRefused(file, planOf(*inspection.layout, texts), inspection.size, std::move(problems), choices);
    return fitting;
}

} // namespace quelltide::cli
