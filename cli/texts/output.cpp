#include "cli/texts/output.h"

#include <algorithm>
#include <cstdio>

#include "cli/texts/count_texts.h"
#include "cli/texts/map_texts.h"
#include "cli/texts/refusal_texts.h"
#include "cli/texts/safe_text.h"
#include "core/executable/conversions.h"
#include "core/text/utf8.h"
#include "core/text/windows1251.h"

namespace quelltide::cli::texts {

namespace {

// The groups that show, check and defaults print each field under, as the
// window groups them: fields `first` to `last` belong to `name`.
struct GroupRows {
    int first;
    int last;
    std::string_view name;
};

constexpr GroupRows kGroups[] = {
    {1, 2, "Unknown Limits"},
    {3, 3, "PtrNode Limit"},
    {4, 4, "EntryInfoNode Limit"},
    {5, 5, "Peds Limit"},
    {6, 6, "Vehicles Limit"},
    {7, 7, "Buildings Limit"},
    {8, 8, "Treatables Limit"},
    {9, 9, "Objects Limit"},
    {10, 10, "Dummys Limit"},
    {11, 11, "AudioScriptObj Limit"},
    {12, 17, "Adding Unknown Limits"},
    {18, 18, "FONTS.TXD"},
    {19, 19, "HUD.TXD"},
    {20, 20, "MENU.TXD"},
    {21, 22, "TXD.IMG"},
    {23, 23, "CARCOLS.DAT"},
    {24, 24, "DEFAULT.DAT"},
    {25, 25, "GTA3.DAT"},
    {26, 26, "HANDLING.CFG"},
    {27, 27, "MAIN.SCM"},
    {28, 28, "WEAPON.DAT"},
    {29, 37, "RADIO PATCHS"},
    {38, 38, "GTA3 USER FILES"},
};

constexpr bool groupsCoverEveryFieldInOrder() {
    int next = 1;
    for (const GroupRows& group : kGroups) {
        if (group.first != next || group.last < group.first) return false;
        next = group.last + 1;
    }
    return next == kFieldCount + 1;
}
static_assert(groupsCoverEveryFieldInOrder(), "every field belongs to exactly one group");

std::string_view groupName(const Field& field) {
    for (const GroupRows& group : kGroups)
        if (field.number >= group.first && field.number <= group.last) return group.name;
    return {};
}

const std::size_t kGroupWidth = [] {
    std::size_t width = 0;
    for (const GroupRows& group : kGroups)
        width = std::max(width, group.name.size());
    return width;
}();

const std::size_t kKeyWidth = [] {
    std::size_t width = 0;
    for (const Field& field : kFields)
        width = std::max(width, field.key.size());
    return width;
}();

std::string_view kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int32: return "int32";
    case FieldKind::Int8: return "int8";
    case FieldKind::Name: break;
    }
    return "name";
}

// A character as JSON's \u escape: a UTF-16 surrogate pair above U+FFFF.
void appendJsonEscape(std::string& out, char32_t codePoint) {
    const auto appendUnit = [&](unsigned unit) {
        const char bytes[] = {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
        out += "\\u" + hexText(std::string_view(bytes, sizeof bytes));
    };
    if (codePoint < 0x10000) return appendUnit(static_cast<unsigned>(codePoint));
    const auto offset = static_cast<unsigned>(codePoint - 0x10000);
    appendUnit(0xD800 + (offset >> 10));
    appendUnit(0xDC00 + (offset & 0x3FF));
}

std::string readableText(std::string_view fieldText) {
    std::string out;
    for (const char byte : fieldText) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20) {
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + code); // U+2400 + code
        } else if (code == 0x7F) {
            out += "\xE2\x90\xA1"; // U+2421, the picture of DEL
        } else if (code == 0x98) {
            out += "\xEF\xBF\xBD"; // U+FFFD: the byte maps to a C1 control, which terminals act on
        } else if (isUnsafeOnTerminal(windows1251ToCodePoint(code))) {
            // A format character (the soft hyphen) has no picture: it shows as the escape a preset writes for it.
            out += "\\x" + hexText(std::string_view(&byte, 1));
        } else {
            out += windows1251ToUtf8(std::string_view(&byte, 1));
        }
    }
    return out;
}

// The members that show and defaults share, without the closing brace.
std::string jsonObjectStart(const Field& field) {
    return "{\"field\": " + std::to_string(field.number) + ", \"key\": " + jsonString(field.key) +
           ", \"group\": " + jsonString(groupName(field)) + ", \"kind\": " + jsonString(kindName(field.kind));
}

std::string jsonTextMembers(std::string_view fieldText) {
    return ", \"text\": " + jsonString(windows1251ToUtf8(fieldText)) + ", \"hex\": " + jsonString(hexText(fieldText));
}

// One element a line, each indented two blanks more than the array's `indent`.
std::string jsonArray(const std::vector<std::string>& elements, std::string_view indent = "") {
    std::string out = "[\n";
    for (std::size_t i = 0; i < elements.size(); ++i)
        out += std::string(indent) + "  " + elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
    return out + std::string(indent) + "]";
}

// `text` with blanks after it up to `width` bytes: a column aligned on the left.
std::string leftAligned(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// `text` with blanks before it up to `width` bytes: a column aligned on the right.
std::string rightAligned(std::string_view text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// The number and group columns that begin a line about a field.
std::string fieldColumns(const Field& field) {
    return rightAligned(std::to_string(field.number), 2) + "  " + leftAligned(groupName(field), kGroupWidth) + "  ";
}

std::string buildText(const Inspection& inspection) {
    const auto& header = inspection.recognition.header;
    if (!header) return "not a PE executable";
    const std::string entryPoint = " (entry point " + hexNumber(header->entryPoint()) + ")";
    if (!inspection.recognition.build) return "unknown" + entryPoint;
    return std::string(inspection.recognition.build->name) + entryPoint;
}

// What check calls a site's status, in its text and in its JSON.
std::string_view statusName(SiteStatus status) {
    switch (status) {
    case SiteStatus::Ok: return "ok";
    case SiteStatus::Unexpected: return "unexpected";
    case SiteStatus::NotChecked: break;
    }
    return "not checked";
}

std::string siteText(const SiteCheck& site) {
    std::string text(statusName(site.status));
    if (site.status == SiteStatus::Unexpected)
        text += ": found " + toHex(site.found) + ", expected " + toHex(site.expected);
    return text;
}

// What a field has to say beyond its site: a value the game cannot take, a
// limit below what the map places.
std::vector<std::string> fieldNotes(const Inspection& inspection, const Field& field) {
    std::vector<std::string> notes;
    if (const auto& problem = inspection.value(field)) notes.push_back(valueProblemText(field, *problem));
    if (inspection.map)
        for (const PoolFit& pool : inspection.map->pools)
            if (pool.field == &field && !pool.fits()) notes.push_back(belowWhatTheMapPlacesText(pool));
    return notes;
}

// A field's line: its site, unless a person reads it and the site is as
// expected, then what else it has to say.
std::string fieldLine(const Field& field, const SiteCheck& site, const std::vector<std::string>& notes,
                      Listing listing) {
    std::vector<std::string> parts;
    if (listing == Listing::Every || site.status == SiteStatus::Unexpected) parts.push_back(siteText(site));
    parts.insert(parts.end(), notes.begin(), notes.end());
    std::string line = fieldColumns(field);
    for (std::size_t i = 0; i < parts.size(); ++i)
        line += (i == 0 ? "" : "; ") + parts[i];
    return line + '\n';
}

// One line a field; or for a person, one line for each field that has
// something to say and one for the rest.
std::string fieldsText(const Inspection& inspection, Listing listing) {
    std::string out;
    std::size_t restChecked = 0;
    std::size_t restUnchecked = 0;
    bool anyListed = false;
    for (const Field& field : kFields) {
        const SiteCheck& site = inspection.site(field);
        const std::vector<std::string> notes = fieldNotes(inspection, field);
        const bool saysSomething = site.status == SiteStatus::Unexpected || !notes.empty();
        if (listing == Listing::Every || saysSomething) {
            out += fieldLine(field, site, notes, listing);
            anyListed = true;
        } else {
            ++(site.status == SiteStatus::Ok ? restChecked : restUnchecked);
        }
    }
    if (listing == Listing::Every) return out;
    if (!inspection.layout) return out + "fields: none checked, for no build of the game has this size\n";
    const std::string other = anyListed ? "other " : "";
    std::string rest;
    if (restChecked > 0)
        rest = "the " + other +
               (restChecked == 1 ? std::string("pool limit has the game's code around it and a value the game takes")
                                 : counted(restChecked, "", "pool limits have") +
                                       " the game's code around them and values the game takes");
    if (restUnchecked > 0)
        rest += (rest.empty() ? "the " + other : std::string("; the other ")) +
                counted(restUnchecked, "field has", "fields have") + " no code to check";
    return out + "fields: " + rest + '\n';
}

// What the data files place into each pool, against its limit, and the
// crashes and hazards the game meets while it loads them.
std::string mapText(const MapCheck& map, Listing listing) {
    if (!map.report.holdsDataFiles) return noDataFiles(map.names) + '\n';
    const MapDataReport& report = map.report;
    std::string out = "data: " + counted(report.filesRead.size(), "file", "files") + " read, from " +
                      levelFileName(map.names.defaultDat) + " and " + levelFileName(map.names.gta3Dat) + " on\n";
    std::size_t nameWidth = 0;
    for (const PoolFit& pool : map.pools)
        nameWidth = std::max(nameWidth, poolName(pool.pool).size());
    for (const PoolFit& pool : map.pools)
        out += leftAligned(poolName(pool.pool), nameWidth) + "  placed " + groupedNumber(pool.placed) + "  limit " +
               (pool.limit < 0 ? decimalText(pool.limit) : groupedNumber(static_cast<std::uint64_t>(pool.limit))) +
               "  " + std::string(poolFitText(pool, report.allRead())) + '\n';
    for (const bool crashes : {true, false})
        for (const std::string& line : loadEventLines(map, crashes, listing))
            out += shownSafely(line) + '\n';
    for (const std::string& line : uncheckedFileLines(map, listing))
        out += shownSafely(line) + '\n';
    return out;
}

// Where a crash, a hazard or a file not read is named, in check's JSON: the
// file and line, or the name slot of a level file.
std::string placeJson(const std::string& file, std::uint64_t line, int slot) {
    const bool inAFile = !file.empty();
    return "\"file\": " + (inAFile ? jsonString(file) : "null") +
           ", \"line\": " + (inAFile ? std::to_string(line) : "null") +
           ", \"slot\": " + (inAFile ? "null" : std::to_string(slot));
}

// A crash or hazard in check's JSON.
std::string loadEventJson(const LoadEvent& event) {
    return "{\"cause\": " + jsonString(loadCauseName(event.cause).key) + ", " +
           placeJson(event.file, event.line, event.slot) +
           ", \"what\": " + jsonString(loadEventText(event, DataShown::Whole)) + "}";
}

// The "data" member of check's JSON: null for a folder without the data files.
std::string mapJson(const MapCheck& map) {
    if (!map.report.holdsDataFiles) return "null";
    std::vector<std::string> pools, files, filesHex, crashes, hazards, problems, unchecked;
    // Where the data was not all read, no pool is known to fit: null, unless it is too small already.
    const std::string fits = map.report.allRead() ? "true" : "null";
    for (const PoolFit& pool : map.pools)
        pools.push_back("{\"field\": " + std::to_string(pool.field->number) +
                        ", \"placed\": " + std::to_string(pool.placed) + ", \"limit\": " + std::to_string(pool.limit) +
                        ", \"fits\": " + (pool.fits() ? fits : "false") + "}");
    // A path's bytes need not be UTF-8: "files" can only show them, "filesHex" gives them exactly.
    for (const std::string& file : map.report.filesRead) {
        files.push_back(jsonString(file));
        filesHex.push_back(jsonString(hexText(file)));
    }
    for (const LoadEvent& event : map.report.crashes)
        crashes.push_back(loadEventJson(event));
    for (const LoadEvent& event : map.report.hazards)
        hazards.push_back(loadEventJson(event));
    for (const DataProblem& problem : map.report.problems) {
        const bool inAFile = !problem.file.empty();
        problems.push_back("{\"file\": " + (inAFile ? jsonString(problem.file) : "null") +
                           ", \"line\": " + (inAFile && problem.line > 0 ? std::to_string(problem.line) : "null") +
                           ", \"slot\": " + (inAFile ? "null" : std::to_string(problem.nameField)) +
                           ", \"what\": " + jsonString(dataProblemText(problem, DataShown::Whole)) + "}");
    }
    for (const UncheckedFile& file : map.report.unchecked)
        unchecked.push_back("{" + placeJson(file.file, file.line, file.slot) +
                            ", \"path\": " + (file.path.empty() ? "null" : jsonString(file.path)) +
                            ", \"what\": " + jsonString(uncheckedFileText(file)) + "}");
    return "{\n    \"pools\": " + jsonArray(pools, "    ") + ",\n    \"files\": " + jsonArray(files, "    ") +
           ",\n    \"filesHex\": " + jsonArray(filesHex, "    ") + ",\n    \"crashes\": " + jsonArray(crashes, "    ") +
           ",\n    \"moreCrashes\": " + std::to_string(map.report.crashesOmitted) +
           ",\n    \"hazards\": " + jsonArray(hazards, "    ") +
           ",\n    \"moreHazards\": " + std::to_string(map.report.hazardsOmitted) +
           ",\n    \"problems\": " + jsonArray(problems, "    ") +
           ",\n    \"moreProblems\": " + std::to_string(map.report.problemsOmitted) +
           ",\n    \"unchecked\": " + jsonArray(unchecked, "    ") +
           ",\n    \"moreUnchecked\": " + std::to_string(map.report.uncheckedOmitted) + "\n  }";
}

} // namespace

std::string showText(const std::vector<FieldValue>& values) {
    std::string out;
    for (const FieldValue& value : values)
        out += fieldColumns(*value.field) + readableText(value.text) + '\n';
    return out;
}

std::string showJson(const std::vector<FieldValue>& values) {
    std::vector<std::string> objects;
    for (const FieldValue& value : values) {
        objects.push_back(jsonObjectStart(*value.field) + ", \"offset\": " + std::to_string(value.offset) +
                          jsonTextMembers(value.text) + "}");
    }
    return jsonArray(objects) + '\n';
}

std::string defaultsText() {
    std::string out;
    const auto row = [&](std::string_view number, std::string_view key, std::string_view group, std::string_view kind,
                         std::string_view offset246000, std::string_view offset245000, std::string_view read,
                         std::string_view write, std::string_view text) {
        out += rightAligned(number, 2) + "  " + leftAligned(key, kKeyWidth) + "  " + leftAligned(group, kGroupWidth) +
               "  " + leftAligned(kind, 5) + "  " + leftAligned(offset246000, 15) + "  " +
               leftAligned(offset245000, 15) + "  " + rightAligned(read, 4) + "  " + rightAligned(write, 5) + "  " +
               std::string(text) + '\n';
    };
    row("n", "key", "group", "kind", "offset 0x246000", "offset 0x245000", "read", "write", "default text");
    for (const Field& field : kFields) {
        row(std::to_string(field.number), field.key, groupName(field), kindName(field.kind),
            hexNumber(field.offset246000), hexNumber(field.offset245000), std::to_string(field.readWidth),
            std::to_string(field.writeWidth), readableText(field.defaultText));
    }
    return out;
}

std::string defaultsJson() {
    std::vector<std::string> objects;
    for (const Field& field : kFields) {
        objects.push_back(jsonObjectStart(field) + ", \"offset246000\": " + std::to_string(field.offset246000) +
                          ", \"offset245000\": " + std::to_string(field.offset245000) + ", \"readWidth\": " +
                          std::to_string(field.readWidth) + ", \"writeWidth\": " + std::to_string(field.writeWidth) +
                          jsonTextMembers(field.defaultText) + "}");
    }
    return jsonArray(objects) + '\n';
}

std::string checkText(const Inspection& inspection, Listing listing) {
    std::string out = "size: " + std::to_string(inspection.size) + " " +
                      std::string(nounFor(inspection.size, "byte", "bytes")) + " (" + hexNumber(inspection.size) +
                      ")\n" + "build: " + buildText(inspection) + '\n' + fieldsText(inspection, listing);
    if (inspection.map) out += mapText(*inspection.map, listing);
    return out;
}

std::string checkJson(const Inspection& inspection) {
    const auto& recognition = inspection.recognition;
    std::vector<std::string> fields;
    for (const Field& field : kFields) {
        const SiteCheck& site = inspection.site(field);
        const bool checked = site.status != SiteStatus::NotChecked;
        fields.push_back("{\"field\": " + std::to_string(field.number) +
                         ", \"site\": " + jsonString(statusName(site.status)) +
                         ", \"found\": " + (checked ? jsonString(toHex(site.found)) : "null") +
                         ", \"expected\": " + (checked ? jsonString(toHex(site.expected)) : "null") + "}");
    }
    return "{\n  \"size\": " + std::to_string(inspection.size) +
           ",\n  \"build\": " + (recognition.build ? jsonString(recognition.build->id) : "null") +
           ",\n  \"entryPoint\": " + (recognition.header ? std::to_string(recognition.header->entryPoint()) : "null") +
           ",\n  \"fields\": " + jsonArray(fields, "  ") +
           ",\n  \"data\": " + (inspection.map ? mapJson(*inspection.map) : "null") + "\n}\n";
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const auto codePoint = nextUtf8(utf8, pos);
        if (!codePoint) {
            pos = start + 1;
            out += "\\ufffd";
            continue;
        }
        switch (*codePoint) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (isUnsafeOnTerminal(*codePoint))
                appendJsonEscape(out, *codePoint);
            else
                out += utf8.substr(start, pos - start);
        }
    }
    return out + "\"";
}

} // namespace quelltide::cli::texts
