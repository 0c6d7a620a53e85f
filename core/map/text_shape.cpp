#include "core/map/text_shape.h"

#include <algorithm>
#include <optional>

namespace quelltide {

namespace {

enum ByteOrder { LittleEndian = 0, BigEndian = 1 };

// The byte order of a text that starts so in UTF-16: its byte-order mark, or
// the zero bytes beside two letters of the Latin alphabet.
std::optional<ByteOrder> utf16Order(const std::array<unsigned char, 4>& b, std::size_t size) {
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) return LittleEndian;
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) return BigEndian;
    if (size < 4) return std::nullopt;
    if (b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) return LittleEndian;
    if (b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0) return BigEndian;
    return std::nullopt;
}

} // namespace

bool TextShape::feed(std::string_view piece) {
    // Only what the reader takes counts: it may stop at any byte (at EXIT, at
    // object.dat's "*"), and never take the rest of its piece. So each byte
    // told goes on as the first of a piece of its own, which the reader takes
    // before it can stop: the first four, the first carriage return and the
    // first line feed.
    while (!piece.empty()) {
        std::size_t size = piece.size();
        if (startSize_ < start_.size())
            size = 1;
        else if (!lineFeed_)
            size = std::min(piece.find_first_of(carriageReturn_ ? "\n" : "\r\n", 1), piece.size());
        const char first = piece.front();
        if (startSize_ < start_.size()) start_[startSize_++] = static_cast<unsigned char>(first);
        lineFeed_ = lineFeed_ || first == '\n';
        carriageReturn_ = carriageReturn_ || first == '\r';
        if (!sink_.feed(piece.substr(0, size))) return false;
        piece.remove_prefix(size);
    }
    return true;
}

void TextShape::finish() {
    sink_.finish();
    if (const auto order = utf16Order(start_, startSize_)) {
        DataProblem utf16(DataProblemKind::Utf16Text, file_, 0, {});
        utf16.number = *order;
        load_.problem(std::move(utf16));
    } else if (carriageReturn_ && !lineFeed_) {
        load_.problem(DataProblem(DataProblemKind::CarriageReturnsOnly, file_, 0, {}));
    }
}

} // namespace quelltide
