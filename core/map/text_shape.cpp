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
    const std::size_t taken = std::min(start_.size() - startSize_, piece.size());
    std::copy_n(piece.begin(), taken, start_.begin() + static_cast<std::ptrdiff_t>(startSize_));
    startSize_ += taken;
    if (!lineFeed_) lineFeed_ = piece.find('\n') != std::string_view::npos;
    if (!carriageReturn_) carriageReturn_ = piece.find('\r') != std::string_view::npos;
    return sink_.feed(piece);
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
