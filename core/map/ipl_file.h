#pragma once

#include <string>
#include <string_view>

#include "core/map/line_files.h"

namespace quelltide {

// An item placement (IPL) file: each line of an inst section places one
// instance; zone and cull lines fill tables of the game's that the count
// only watches; pick and path sections place nothing.
class IplFile final : public SectionedFile {
public:
    IplFile(MapEntrySink& load, std::string file);

private:
    void entry(int section, std::string_view text) override;
};

// A map zone file (MAPZONE): the zones of its zone sections.
class MapZoneFile final : public SectionedFile {
public:
    MapZoneFile(MapEntrySink& load, std::string file);

private:
    void entry(int section, std::string_view text) override;
};

} // namespace quelltide
