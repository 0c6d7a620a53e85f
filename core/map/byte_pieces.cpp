#include "core/map/byte_pieces.h"

#include <array>
#include <cstdint>

namespace quelltide {

namespace {

// Large enough that a data file of the game takes a few dozen reads, small
// enough to stand on the stack of a reader that reads another file within one.
constexpr std::size_t kReadPieceSize = 16 * 1024;

} // namespace

void feedAll(std::string_view bytes, ByteSink& sink) {
    sink.feed(bytes);
    sink.finish();
}

void feedAll(PlatformFile& file, ByteSink& sink) {
    // Left uninitialised: a read fills what the sink sees.
    std::array<char, kReadPieceSize> buffer;
    for (;;) {
        const std::size_t count = file.read(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
        if (count == 0 || !sink.feed(std::string_view(buffer.data(), count))) break;
    }
    sink.finish();
}

bool TextMode::pass(std::string_view bytes) {
    stopped_ = stopped_ || !sink_.feed(bytes);
    return !stopped_;
}

bool TextMode::feed(std::string_view piece) {
    if (stopped_) return false;
    if (!piece.empty() && pendingCarriageReturn_) {
        pendingCarriageReturn_ = false;
        if (piece.front() != '\n' && !pass("\r")) return false;
    }
    while (!piece.empty()) {
        const std::size_t carriageReturn = piece.find('\r');
        if (carriageReturn == std::string_view::npos) return pass(piece);
        if (!pass(piece.substr(0, carriageReturn))) return false;
        piece.remove_prefix(carriageReturn + 1);
        if (piece.empty())
            pendingCarriageReturn_ = true;
        else if (piece.front() != '\n' && !pass("\r"))
            return false;
    }
    return true;
}

void TextMode::finish() {
    if (pendingCarriageReturn_ && !stopped_) pass("\r");
    pendingCarriageReturn_ = false;
    sink_.finish();
}

} // namespace quelltide
