#include "patching.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/ascii_case.h"
#include "core/conversions.h"
#include "core/field_reading.h"
#include "core/game_builds.h"
#include "core/messages.h"
#include "core/utf8.h"
#include "core/value_rules.h"
#include "core/windows1251.h"
#include "core/working_file.h"
#include "core/write_plan.h"
#include "texts.h"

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

    if (std::find(entries->begin(), entries->end(), name) != entries->end()) return fileSystem.childPath(path, name);
    std::vector<std::string> matches;
    std::copy_if(entries->begin(), entries->end(), std::back_inserter(matches),
                 [&](const std::string& entry) { return equalIgnoringAsciiCase(entry, name); });
    if (matches.size() > 1) throw Error(texts::severalExecutables(name));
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
    file.openReadOnly(executablePath(fileSystem, path));
    Inspection inspection = inspect(file, file.size());
    file.close();
    return inspection;
}

std::string fieldTextFromArgument(const Field& field, const std::string& argument, bool hex) {
    if (hex) return bytesFromHex(argument);
    if (!isValidUtf8(argument)) throw ConvertError(texts::notValidUtf8(argument));
    if (const auto encoded = utf8ToWindows1251(argument)) return *encoded;
    // An integer is plain ASCII: a limit's text that Windows-1251 cannot hold is no integer either.
    if (field.group() == FieldGroup::Limits) throw ConvertError(messages::notAnInteger(argument));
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
                                     const std::map<int, std::string>& texts, bool force) {
    WorkingFile file(fileSystem);
    file.open(executablePath(fileSystem, path), OtherWriters::Refused);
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
    if (!problems.empty() && !force) throw WriteRefused(std::move(problems));

    applyPlan(file, plan, size);
    file.close();
    return problems;
}

} // namespace quelltide::cli
