#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/map/line_files.h"

namespace quelltide {

// An item definition (IDE) file: models in objs, tobj, hier, cars and peds;
// path groups, each a header and the 12 node lines after it; 2dfx effects.
// The caller ends it with MapLoad::endOfIdeFile once it is read.
class IdeFile final : public SectionedFile {
public:
    IdeFile(MapEntrySink& load, std::string file);

private:
    void entry(int section, std::string_view text) override;
    void definition(ModelKind kind, std::string_view text);
    void vehicle(std::string_view text);
    void pathLine(std::string_view text);
    void effect(std::string_view text);

    // The path group being read: the node to read next, or -1 for a header.
    int node_ = -1;
    // The type of the file's latest group whose type word the game knows.
    std::optional<PathGroups::Kind> pathKind_;
    // Where the group's nodes go; none when nowhere the count looks.
    std::optional<std::int32_t> pathIndex_;
};

} // namespace quelltide
