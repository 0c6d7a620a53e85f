#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/map/byte_pieces.h"
#include "core/map/map_load.h"

namespace quelltide {

// Passes the bytes of one of the game's text files on, and once the file has
// ended tells what of their shape the game reads otherwise than it looks:
// UTF-16, which it reads byte by byte, so that a zero byte ends the text of
// every line; and lines that end in a carriage return alone, which ends no
// line for it.
class TextShape final : public ByteSink {
public:
    TextShape(ByteSink& sink, MapEntrySink& load, const std::string& file) : sink_(sink), load_(load), file_(file) {}

    bool feed(std::string_view piece) override;
    void finish() override;

private:
    ByteSink& sink_;
    MapEntrySink& load_;
    const std::string& file_;
    std::array<unsigned char, 4> start_{};
    std::size_t startSize_ = 0;
    bool carriageReturn_ = false;
    bool lineFeed_ = false;
};

} // namespace quelltide
