#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/game_lines.h"
#include "core/map/map_load.h"

namespace quelltide {

// A reader of one of the game's line files (level, IDE, IPL, zones): where
// each line is, and its problems: that it is split, and at most one more a read.
class LineFile : public GameLineSink {
public:
    bool line(const GameLine& line) final;

protected:
    LineFile(MapEntrySink& load, std::string file) : load_(load), file_(std::move(file)) {}

    // A line as the game's loader sees it; false when the game stops reading the file.
    virtual bool read(std::string_view text) = 0;

    LinePlace here() const { return {file_, line_}; }
    // A problem of the line being read, quoting `text` (the line, or a part of it).
    void report(DataProblemKind kind, std::string_view text, std::int64_t number = 0);

    MapEntrySink& load_;

private:
    std::string file_;
    std::uint64_t line_ = 0;
    std::uint64_t reads_ = 0;
    std::uint64_t reportedRead_ = 0;
    std::uint64_t splitLine_ = 0;
};

// What a section word opens.
struct SectionWord {
    std::string_view word;
    int section; // 1 and up; 0 is outside any section
};

// IDE and IPL files alike: a line outside a section opens one when its first
// four bytes are a section word in lower case; inside, a line whose first
// three bytes are "end" closes it, and any other is an entry of it. Blank and
// "#" lines are passed over.
class SectionedFile : public LineFile {
protected:
    SectionedFile(MapEntrySink& load, std::string file, const SectionWord* words, std::size_t count)
        : LineFile(load, std::move(file)), words_(words), wordCount_(count) {}

    virtual void entry(int section, std::string_view text) = 0;
    virtual void opened(int) {}

private:
    bool read(std::string_view text) final;

    const SectionWord* words_;
    std::size_t wordCount_;
    int section_ = 0;
};

// The game's own name buffers hold 23 bytes and the zero after them.
inline constexpr std::size_t kLongestName = 23;

} // namespace quelltide
