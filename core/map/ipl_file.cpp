#include "core/map/ipl_file.h"

#include <iterator>

#include "core/map/line_values.h"

namespace quelltide {

namespace {

enum Section { Inst = 1, Zone, Cull, Pick, Path };

constexpr SectionWord kSections[] = {
    {"inst", Inst}, {"zone", Zone}, {"cull", Cull}, {"pick", Pick}, {"path", Path},
};
constexpr SectionWord kZoneSections[] = {{"zone", Zone}};

// An instance: id, name, position, scale, rotation x, y, z and w.
constexpr int kInstanceValues = 12;
// A zone: name, type, two corners, level.
constexpr std::string_view kZone = "sdffffffd";
// A cull zone: a position, two corners, flags and a wanted level.
constexpr std::string_view kCullZone = "fffffffffdd";

bool reads(std::string_view text, std::string_view conversions) {
    return scannedCount(text, conversions) == static_cast<int>(conversions.size());
}

} // namespace

IplFile::IplFile(MapEntrySink& load, std::string file)
    : SectionedFile(load, std::move(file), kSections, std::size(kSections)) {}

void IplFile::entry(int section, std::string_view text) {
    if (section == Zone) {
        if (reads(text, kZone)) load_.tableEntry(GameTable::Zones, here());
        return;
    }
    if (section == Cull) {
        if (reads(text, kCullZone)) load_.tableEntry(GameTable::CullZones, here());
        return;
    }
    if (section != Inst) return;
    LineValues values(text);
    const auto id = values.integer();
    const auto name = values.word();
    float numbers[kInstanceValues - 2] = {};
    for (float& number : numbers)
        number = values.number().value_or(0.0f);
    if (values.count() != kInstanceValues) return report(DataProblemKind::TooFewValues, text, kInstanceValues);
    if (name->size() > kLongestName) report(DataProblemKind::NameTooLong, *name);
    // Position, scale (which the game ignores), rotation.
    const Placement placement{{numbers[0], numbers[1], numbers[2]}, {numbers[6], numbers[7], numbers[8]}, numbers[9]};
    load_.place(*id, placement, here());
}

MapZoneFile::MapZoneFile(MapEntrySink& load, std::string file)
    : SectionedFile(load, std::move(file), kZoneSections, std::size(kZoneSections)) {}

void MapZoneFile::entry(int, std::string_view text) {
    if (reads(text, kZone)) load_.tableEntry(GameTable::MapZones, here());
}

} // namespace quelltide
