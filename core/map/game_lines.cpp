#include "core/map/game_lines.h"

#include <algorithm>

namespace quelltide {

namespace {

// Which bytes the game's loaders see as a blank: every byte below 0x20, every
// byte from 0x80 (negative as the game's signed char) and the comma.
constexpr std::array<bool, 256> kBlankBytes = [] {
    std::array<bool, 256> blank{};
    for (int c = 0; c < 256; ++c)
        blank[static_cast<std::size_t>(c)] = c < 0x20 || c >= 0x80 || c == ',';
    return blank;
}();

// What the game's loaders see of a read of `raw` bytes (see GameLine): a view
// into `raw`, whose bytes it changes.
std::string_view gameLineText(char* raw, std::size_t size) {
    size = std::find(raw, raw + size, '\0') - raw;
    std::size_t start = size;
    for (std::size_t i = 0; i < size; ++i) {
        if (kBlankBytes[static_cast<unsigned char>(raw[i])]) raw[i] = ' ';
        if (start == size && raw[i] != ' ') start = i;
    }
    return std::string_view(raw + start, size - start);
}

} // namespace

bool GameLineReader::feed(std::string_view piece) {
    while (!stopped_ && !piece.empty()) {
        const std::size_t room = buffer_.size() - size_;
        const std::size_t lineFeed = piece.substr(0, room).find('\n');
        const std::size_t taken = lineFeed == std::string_view::npos ? std::min(room, piece.size()) : lineFeed + 1;
        std::copy_n(piece.data(), taken, buffer_.data() + size_);
        size_ += taken;
        piece.remove_prefix(taken);
        if (lineFeed != std::string_view::npos || size_ == buffer_.size()) stopped_ = !deliver();
    }
    return !stopped_;
}

void GameLineReader::finish() {
    if (!stopped_ && size_ > 0) stopped_ = !deliver();
}

bool GameLineReader::deliver() {
    const bool endsLine = buffer_[size_ - 1] == '\n';
    const GameLine line{gameLineText(buffer_.data(), size_), lineFeeds_ + 1, split_};
    size_ = 0;
    split_ = !endsLine;
    if (endsLine) ++lineFeeds_;
    return sink_.line(line);
}

} // namespace quelltide
