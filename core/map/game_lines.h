#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/map/byte_pieces.h"

namespace quelltide {

// The game reads its level, IDE, IPL and zone files one line at a time into
// a buffer of 256 bytes: one read takes at most 255 bytes, stopping after a
// line feed, and the rest of a longer line is read next, as a line of its own.
inline constexpr std::size_t kGameLineBytes = 255;

// One read of the game's line reader, as its loaders see it: up to the first
// zero byte, with every byte below 0x20, every byte 0x80 to 0xFF (the game's
// char is signed) and every comma turned into a blank, and the blanks at its
// start skipped. Those at its end stay: the line feed itself became one.
struct GameLine {
    std::string_view text;
    std::uint64_t number; // the physical line it starts in, from 1, counting line feeds
    bool split;           // a line of more than 255 bytes, of which this is not the first read
};

// Takes the reads of one file, one at a time, in order.
class GameLineSink {
public:
    virtual ~GameLineSink() = default;
    // False when the game stops reading the file here.
    virtual bool line(const GameLine& line) = 0;
};

// Cuts a file's bytes into the game's reads, whatever pieces they come in,
// keeping no more than one read. A file opened in text mode goes through
// TextMode first.
class GameLineReader final : public ByteSink {
public:
    explicit GameLineReader(GameLineSink& sink) : sink_(sink) {}

    bool feed(std::string_view piece) override;
    void finish() override;

private:
    bool deliver();

    GameLineSink& sink_;
    std::array<char, kGameLineBytes> buffer_;
    std::size_t size_ = 0;
    std::uint64_t lineFeeds_ = 0;
    bool split_ = false;
    bool stopped_ = false;
};

} // namespace quelltide
