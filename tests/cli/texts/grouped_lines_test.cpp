// A long list told for a person: each kind once a place, in the first places
// it is in, with how many more and on which lines.

#include "cli/texts/grouped_lines.h"

#include <gtest/gtest.h>

namespace quelltide {
namespace {

using cli::texts::groupedLines;
using cli::texts::ListEntry;

// An entry of kind `kind` in `place` at `line`, whose text says so.
ListEntry entry(int kind, const std::string& place, std::uint64_t line) {
    return {kind, place, line, "kind " + std::to_string(kind) + " at " + place + ":" + std::to_string(line)};
}

TEST(CliGroupedLines, EachKindComesOnceAPlaceInTheFirstPlacesThenTheRestOnOneLine) {
    const struct {
        const char* what;
        std::vector<ListEntry> entries;
        std::size_t filesPerKind;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", {}, 2, {}},
        {"one entry", {entry(1, "a", 3)}, 2, {"kind 1 at a:3"}},
        {"one more",
         {entry(1, "a", 3), entry(1, "a", 9)},
         2,
         {"kind 1 at a:3", "… and 1 more of this kind in a, line 9"}},
        {"the lines of the more, whatever their order: a file read twice",
         {entry(1, "a", 3), entry(1, "a", 40), entry(1, "a", 7), entry(1, "a", 1000)},
         2,
         {"kind 1 at a:3", "… and 3 more of this kind in a, lines 7–1,000"}},
        {"kinds in the order of their first entries, each with its places together",
         {entry(2, "a", 1), entry(1, "a", 2), entry(2, "b", 3), entry(1, "a", 4), entry(2, "a", 5)},
         2,
         {"kind 2 at a:1", "… and 1 more of this kind in a, line 5", "kind 2 at b:3", "kind 1 at a:2",
          "… and 1 more of this kind in a, line 4"}},
        {"past the places a kind is told in, one line",
         {entry(1, "a", 1), entry(1, "b", 2), entry(1, "c", 3), entry(1, "c", 4), entry(1, "d", 5)},
         1,
         {"kind 1 at a:1", "… and 4 more of this kind in 3 more files"}},
        {"one more file",
         {entry(1, "a", 1), entry(1, "b", 2)},
         1,
         {"kind 1 at a:1", "… and 1 more of this kind in 1 more file"}},
        {"a place without lines: a name slot",
         {entry(1, "the gta3.dat slot", 0), entry(1, "the gta3.dat slot", 0)},
         2,
         {"kind 1 at the gta3.dat slot:0", "… and 1 more of this kind in the gta3.dat slot"}},
        {"thousands apart",
         std::vector<ListEntry>(1235, entry(1, "a", 12345)),
         2,
         {"kind 1 at a:12345", "… and 1,234 more of this kind in a, line 12,345"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(groupedLines(c.entries, c.filesPerKind), c.lines);
    }
}

} // namespace
} // namespace quelltide
