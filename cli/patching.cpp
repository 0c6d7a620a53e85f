#include "patching.h"

#include <algorithm>
#include <iterator>
#include <optional>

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
#include "failure_texts.h"
#include "map_check.h"
#include "map_texts.h"
#include "refusal_texts.h"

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
    Inspection inspection = inspect(file, file.size());
    if (!inspection.layout) {
        file.close();
        return inspection;
    }
    const auto textOf = [&](int field) { return readFieldText(file, *inspection.layout, fieldByNumber(field)); };
    const auto nameOf = [&](int field) {
        return slotNameAsTheGameReads(file, inspection.size, *inspection.layout, fieldByNumber(field));
    };
    const LevelFileNames names{nameOf(kDefaultDatField), nameOf(kGta3DatField)};
    std::map<int, std::int32_t> limits;
    for (const MapPool& pool : kMapPools)
        limits[pool.field] = parseInteger(textOf(pool.field));
    file.close();
    inspection.map = checkMap(fileSystem, executable, names, limits);
    return inspection;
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
    if (choices.dryRun)
        file.openReadOnly(executable);
    else
        file.open(executable, OtherWriters::Refused);
    const std::uint64_t size = file.size();
    const Layout layout = requireLayout(size);
    const WritePlan plan = planWrites(layout, [&](const Field& field) -> std::optional<std::string> {
        const auto text = texts.find(field.number);
        if (text == texts.end()) return std::nullopt;
        return text->second;
    });

    std::vector<std::string> problems =
        gameProblems(inspect(file, size), [&](const Field& field) { return texts.count(field.number) > 0; });
    for (const auto& [number, text] : texts) {
        const Field& field = fieldByNumber(number);
        if (const auto problem = valueProblem(field, text))
            problems.push_back(texts::valueProblemLine(field, *problem));
    }
    for (const PoolFit& pool : poolsBelowTheMap(fileSystem, executable, file, size, layout, texts))
        problems.push_back(texts::belowWhatTheMapPlaces(pool));
    if (!problems.empty() && !choices.force) throw WriteRefused(std::move(problems));

    if (!choices.dryRun) applyPlan(file, plan, size);
    file.close();
    return problems;
}

} // namespace quelltide::cli
