#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/map/data_problems.h"
#include "core/map/load_events.h"
#include "core/map/pools.h"

namespace quelltide {

// What reading one file did to the load, where it changed nothing that a
// later read can see (an IPL file's placements, say): what it put into the
// pools and the lists, in order, so that the same file read again in the
// same state is done again without reading it. Of each list it keeps as many
// entries as could still be kept when it was read, and counts the rest; a
// treadable or a zone whose number decides what it does is kept as itself.
struct FileEffect {
    struct Crash {
        LoadEvent event;
    };
    struct Hazard {
        LoadEvent event;
    };
    struct Problem {
        DataProblem problem;
    };
    struct Treadable {
        std::string file;
        std::uint64_t line;
    };
    struct TableEntry {
        GameTable table;
        std::string file;
        std::uint64_t line;
    };
    using Step = std::variant<Crash, Hazard, Problem, Treadable, TableEntry>;

    std::uint64_t state = 0; // MapLoad::changes() before and after the read
    PoolCounts placed;
    std::vector<Step> steps;
    // Past the steps, counted only.
    std::uint64_t crashesBeyond = 0;
    std::uint64_t hazardsBeyond = 0; // besides the treadables'
    std::uint64_t problemsBeyond = 0;
    std::uint64_t treadablesBeyond = 0;
    std::array<std::int64_t, kGameTables.size()> tableEntriesBeyond{};
};

} // namespace quelltide
