#include "core/map/map_formats.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/text/ascii_case.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

struct Directive {
    std::string_view word;
    LevelEntry entry;
};
// Directive words compare in any letter case: the game's own files write
// them in capitals, and a file that does not is better counted than passed over.
constexpr Directive kDirectives[] = {
    {"IDE", LevelEntry::Ide},
    {"IPL", LevelEntry::Ipl},
    {"TEXDICTION", LevelEntry::PlacesNothing},
    {"COLFILE", LevelEntry::PlacesNothing},
    {"MODELFILE", LevelEntry::PlacesNothing},
    {"HIERFILE", LevelEntry::PlacesNothing},
    {"SPLASH", LevelEntry::PlacesNothing},
    {"CDIMAGE", LevelEntry::PlacesNothing},
    {"MAPZONE", LevelEntry::PlacesNothing},
};

constexpr std::string_view kSectionEnd = "end";

// An instance line: the model id, its name, then ten numbers.
constexpr int kInstanceNumbers = 10;

DataProblem lineProblem(DataProblemKind kind, const std::string& file, std::uint64_t line, std::string_view token) {
    return DataProblem(kind, file, line, windows1251ToUtf8(token));
}

} // namespace

void MapModels::define(std::int32_t id, std::string_view name) {
    const auto [model, added] = models_.try_emplace(id);
    if (!added && indexed_) {
        const auto [first, last] = idsByName_.equal_range(model->second.name);
        idsByName_.erase(std::find_if(first, last, [&](const auto& named) { return named.second == id; }));
    }
    model->second = Model{lowerAsciiCopy(name)};
    if (indexed_) idsByName_.emplace(model->second.name, id);
}

void MapModels::markPathObject(std::int32_t id) {
    pathObjects_.insert(id);
}

void MapModels::markDynamic(std::string_view name) {
    // The index by name is made at the first call: object.dat comes after
    // most definitions, and nothing else looks models up by name.
    if (!indexed_) {
        for (const auto& [id, model] : models_)
            idsByName_.emplace(model.name, id);
        indexed_ = true;
    }
    const auto [first, last] = idsByName_.equal_range(lowerAsciiCopy(name));
    for (auto named = first; named != last; ++named)
        models_[named->second].dynamic = true;
}

std::optional<Pool> MapModels::poolOf(std::int32_t id) const {
    const auto model = models_.find(id);
    if (model == models_.end()) return std::nullopt;
    if (model->second.dynamic) return Pool::Dummys;
    return pathObjects_.count(id) != 0 ? Pool::Treadables : Pool::Buildings;
}

LevelLine readLevelLine(std::string_view line) {
    const std::string_view text = trimmed(withoutComment(line, '#'));
    Words words(text, Separators::Spaces);
    const auto directive = words.next();
    if (!directive) return {LevelEntry::None, {}, text};
    const auto known = std::find_if(std::begin(kDirectives), std::end(kDirectives),
                                    [&](const Directive& d) { return equalIgnoringAsciiCase(d.word, *directive); });
    if (known == std::end(kDirectives)) return {LevelEntry::Unreadable, {}, text};
    const std::string_view path = words.rest();
    const bool needsPath = known->entry == LevelEntry::Ide || known->entry == LevelEntry::Ipl;
    if (needsPath && path.empty()) return {LevelEntry::Unreadable, {}, text};
    return {known->entry, needsPath ? path : std::string_view(), text};
}

SectionedFileReader::SectionedFileReader(const SectionName* names, std::size_t count, DataProblems& problems,
                                         std::string file)
    : names_(names), nameCount_(count), problems_(problems), file_(std::move(file)) {}

bool SectionedFileReader::line(const DataLine& line) {
    const std::string_view text = trimmed(withoutComment(line.text, '#'));
    // A line of commas alone is as blank as an empty one.
    Words words(text);
    const auto first = words.next();
    if (!first) return true;
    lineNumber_ = line.number;
    lineReported_ = false;
    if (line.cut) report(DataProblemKind::LineTooLong, text);

    if (section_ != Section::None) {
        if (equalIgnoringAsciiCase(*first, kSectionEnd))
            section_ = Section::None;
        else
            entry(section_, text, *first, words);
        return true;
    }
    const SectionName* end = names_ + nameCount_;
    const SectionName* opened =
        std::find_if(names_, end, [&](const SectionName& name) { return equalIgnoringAsciiCase(name.word, *first); });
    if (opened == end) {
        report(DataProblemKind::UnreadableLine, text);
    } else {
        section_ = opened->section;
        sectionOpened(section_);
    }
    return true;
}

void SectionedFileReader::report(DataProblemKind kind, std::string_view token) {
    if (lineReported_) return;
    lineReported_ = true;
    problems_.add(lineProblem(kind, file_, lineNumber_, token));
}

namespace {

// Section words compare in any letter case, as directive words do.
constexpr SectionName kIdeSections[] = {
    {"objs", Section::Definitions}, {"tobj", Section::Definitions}, {"hier", Section::Definitions},
    {"cars", Section::Definitions}, {"peds", Section::Definitions}, {"path", Section::PathGroups},
    {"2dfx", Section::Skipped},
};
constexpr SectionName kIplSections[] = {
    {"inst", Section::Instances}, {"zone", Section::Skipped}, {"cull", Section::Skipped},
    {"pick", Section::Skipped},   {"path", Section::Skipped},
};

} // namespace

IdeReader::IdeReader(MapModels& models, DataProblems& problems, std::string file)
    : SectionedFileReader(kIdeSections, std::size(kIdeSections), problems, std::move(file)), models_(models) {}

void IdeReader::entry(Section section, std::string_view text, std::string_view first, Words& words) {
    if (section == Section::Definitions) {
        const auto id = parseModelId(first);
        const auto name = words.next();
        if (!id || !name) return report(DataProblemKind::UnreadableLine, text);
        models_.define(*id, *name);
    } else if (section == Section::PathGroups) {
        if (nodesLeft_ > 0) {
            --nodesLeft_;
            return;
        }
        // The game reads a group's node lines after its header whatever the header holds.
        nodesLeft_ = kPathNodesPerGroup;
        const auto id = words.next();
        const auto modelId = id ? parseModelId(*id) : std::nullopt;
        if (!modelId || !words.next()) return report(DataProblemKind::UnreadableLine, text);
        models_.markPathObject(*modelId);
    }
}

IplReader::IplReader(const MapModels& models, PoolCounts& placed, DataProblems& problems, std::string file)
    : SectionedFileReader(kIplSections, std::size(kIplSections), problems, std::move(file)), models_(models),
      placed_(placed) {}

void IplReader::entry(Section section, std::string_view text, std::string_view idWord, Words& words) {
    if (section != Section::Instances) return;
    const auto id = parseModelId(idWord);
    bool readable = id && words.next();
    for (int i = 0; readable && i < kInstanceNumbers; ++i) {
        const auto number = words.next();
        readable = number && isDecimalNumber(*number);
    }
    if (!readable) return report(DataProblemKind::UnreadableLine, text);
    if (const auto pool = models_.poolOf(*id))
        placed_.add(*pool);
    else
        report(DataProblemKind::UnknownModelId, idWord);
}

ObjectDatReader::ObjectDatReader(MapModels& models, DataProblems& problems, std::string file)
    : models_(models), problems_(problems), file_(std::move(file)) {}

bool ObjectDatReader::line(const DataLine& line) {
    const std::string_view text = trimmed(withoutComment(line.text, ';'));
    const auto name = Words(text).next();
    if (!name) return true;
    if (name->front() == '*') return false;
    if (line.cut) problems_.add(lineProblem(DataProblemKind::LineTooLong, file_, line.number, text));
    models_.markDynamic(*name);
    return true;
}

} // namespace quelltide
