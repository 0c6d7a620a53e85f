#include "tests/support/data_report.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "tests/support/little_endian.h"

namespace quelltide::testing {

namespace {

// The game's folder of the folders the tests read in memory.
constexpr std::string_view kFolder = "game";

// The prefix is compared before the backslashes are turned, so it must have the same separators as
// the path. With the prefix "game\", "game\data\gta3.dat" becomes "data/gta3.dat". A path that
// doesn't start with the prefix keeps its front and only has its separators changed.
std::string relative(std::string path, std::string_view folderPrefix) {
    if (path.compare(0, folderPrefix.size(), folderPrefix) == 0) path.erase(0, folderPrefix.size());
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An event has either a slot or a file with a line, and the fields that don't apply stay nullopt.
// An empty file name is what marks an event of a slot.
LoadEvent eventOf(const quelltide::LoadEvent& event, std::string_view folderPrefix) {
    LoadEvent spelled{std::string(loadCauseName(event.cause).key), std::nullopt, std::nullopt, std::nullopt};
    if (event.file.empty()) {
        spelled.slot = event.slot;
    } else {
        spelled.file = relative(event.file, folderPrefix);
        spelled.line = event.line;
    }
    return spelled;
}

} // namespace

void writeTo(const GameFolder& data, FakeFileSystem& fileSystem, const std::string& folder) {
    for (const auto& [path, content] : data.files)
        fileSystem.files[fileSystem.childPath(folder, path)] = GameFile(Bytes(content.begin(), content.end()));
}

// Paths are taken as UTF-8, and binary mode keeps the line breaks as the test wrote them. The
// flush forces buffered bytes out before the check, so a failed open or write throws here and not
// later as an odd reading result.
void writeTo(const GameFolder& data, const std::filesystem::path& folder) {
    for (const auto& [path, content] : data.files) {
        const std::filesystem::path file = folder / std::filesystem::u8path(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + path);
    }
}

// Only the five pools that GameLoad has fields for are copied. Crashes and hazards keep the order
// in which the report lists them.
GameLoad gameLoadOf(const MapDataReport& report, std::string_view folderPrefix) {
    GameLoad load;
    load.holdsData = report.holdsDataFiles;
    load.ptrNodes = report.placed[Pool::PtrNode];
    load.entryInfoNodes = report.placed[Pool::EntryInfoNode];
    load.buildings = report.placed[Pool::Buildings];
    load.treadables = report.placed[Pool::Treadables];
    load.dummys = report.placed[Pool::Dummys];
    for (const quelltide::LoadEvent& event : report.crashes)
        load.crashes.push_back(eventOf(event, folderPrefix));
    for (const quelltide::LoadEvent& event : report.hazards)
        load.hazards.push_back(eventOf(event, folderPrefix));
    return load;
}

MapDataReport readInMemory(const GameFolder& data) {
    FakeFileSystem fileSystem;
    // Set before the files are written and read, so neither step runs with call logging on.
    fileSystem.logCalls = false;
    writeTo(data, fileSystem, std::string(kFolder));
    return readMapData(fileSystem, std::string(kFolder), {data.defaultDat, data.gta3Dat});
}

GameLoad loadInMemory(const GameFolder& data) {
    // This file system stays empty. It only spells the prefix, by the same childPath rule that
    // placed the files in readInMemory.
    FakeFileSystem fileSystem;
    return gameLoadOf(readInMemory(data), fileSystem.childPath(std::string(kFolder), ""));
}

// The name takes exactly 24 bytes: a longer one is cut, a shorter one is filled with zeros, and
// one of 24 or more has no zero after it. The four values before the box are fixed, whatever the
// box is.
std::string collisionEntry(std::string_view name, const game::Box& box) {
    std::string body(name.substr(0, 24));
    body.resize(24, '\0');
    for (const float value : {1.0f, 0.0f, 0.0f, 0.0f, box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z})
        appendFloat(body, value);
    // Five zero counts, so nothing has to follow the body.
    for (int count = 0; count < 5; ++count)
        appendLittleEndian32(body, 0);
    std::string entry = "COLL";
    // The size covers the body alone, without the four letters and the size itself, so it can only
    // be written once the body is complete.
    appendLittleEndian32(entry, static_cast<std::uint32_t>(body.size()));
    return entry + body;
}

std::string_view kindName(DataProblemKind kind) {
    static constexpr std::pair<DataProblemKind, std::string_view> kNames[] = {
        {DataProblemKind::ObjectDatMissing, "ObjectDatMissing"},
        {DataProblemKind::AmbiguousName, "AmbiguousName"},
        {DataProblemKind::DeviceName, "DeviceName"},
        {DataProblemKind::Utf16Text, "Utf16Text"},
        {DataProblemKind::CarriageReturnsOnly, "CarriageReturnsOnly"},
        {DataProblemKind::LineSplit, "LineSplit"},
        {DataProblemKind::DirectiveCase, "DirectiveCase"},
        {DataProblemKind::UnknownDirective, "UnknownDirective"},
        {DataProblemKind::ExitNotAlone, "ExitNotAlone"},
        {DataProblemKind::DirectiveWithoutPath, "DirectiveWithoutPath"},
        {DataProblemKind::SectionWordCase, "SectionWordCase"},
        {DataProblemKind::OutsideSection, "OutsideSection"},
        {DataProblemKind::EndNotLowerCase, "EndNotLowerCase"},
        {DataProblemKind::TooFewValues, "TooFewValues"},
        {DataProblemKind::UnknownModelId, "UnknownModelId"},
        {DataProblemKind::NotPlaceable, "NotPlaceable"},
        {DataProblemKind::DrawDistanceUnset, "DrawDistanceUnset"},
        {DataProblemKind::NameTooLong, "NameTooLong"},
        {DataProblemKind::PathTypeUnset, "PathTypeUnset"},
        {DataProblemKind::NodeTypeUnset, "NodeTypeUnset"},
        {DataProblemKind::LightWithoutNames, "LightWithoutNames"},
        {DataProblemKind::CarLineShort, "CarLineShort"},
        {DataProblemKind::PedsWithoutModel199, "PedsWithoutModel199"},
        {DataProblemKind::TooManyEntries, "TooManyEntries"},
        {DataProblemKind::ObjectDatUnended, "ObjectDatUnended"},
        {DataProblemKind::ObjectDatLongLine, "ObjectDatLongLine"},
        {DataProblemKind::ObjectDatNoName, "ObjectDatNoName"},
        {DataProblemKind::CollisionHeaderCut, "CollisionHeaderCut"},
        {DataProblemKind::CollisionPastEnd, "CollisionPastEnd"},
        {DataProblemKind::CollisionEntryShort, "CollisionEntryShort"},
        {DataProblemKind::CollisionNameLong, "CollisionNameLong"},
    };
    for (const auto& [known, name] : kNames)
        if (known == kind) return name;
    return "?";
}

namespace {

std::string placeOf(const std::string& file, std::uint64_t line, int slot, std::string_view folderPrefix) {
    if (file.empty()) return "field " + std::to_string(slot);
    std::string where = relative(file, folderPrefix);
    if (line > 0) where += ":" + std::to_string(line);
    return where;
}

} // namespace

std::string describe(const UncheckedFile& file, std::string_view folderPrefix) {
    static constexpr std::string_view kWhy[] = {"NotARegularFile", "OutsideFolder", "Unreadable"};
    return placeOf(file.file, file.line, file.slot, folderPrefix) + " " +
           std::string(kWhy[static_cast<std::size_t>(file.why)]) + " '" + file.written + "'";
}

std::string describe(const DataProblem& problem, std::string_view folderPrefix) {
    std::string described = placeOf(problem.file, problem.line, problem.nameField, folderPrefix) + " " +
                            std::string(kindName(problem.kind)) + " '" + problem.token + "'";
    if (problem.number != 0) described += " " + std::to_string(problem.number);
    return described;
}

} // namespace quelltide::testing
