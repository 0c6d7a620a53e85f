#include "cli/texts/safe_text.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "cli/texts/count_texts.h"
#include "core/text/utf8.h"

namespace quelltide::cli::texts {

namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Unicode 15's format characters (general category Cf).
constexpr CodePointRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool isFormatCharacter(char32_t codePoint) {
    const auto range = std::upper_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), codePoint,
                                        [](char32_t point, const CodePointRange& r) { return point < r.first; });
    return range != std::begin(kFormatCharacters) && codePoint <= std::prev(range)->last;
}

// One character of a text, or one byte that is no UTF-8, and how a line shows it.
struct Piece {
    std::string_view bytes;
    bool escaped; // shown as "\xHH" for each byte: it is unsafe on a terminal, or no UTF-8
};

Piece nextPiece(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    const auto codePoint = nextUtf8(text, pos);
    // A byte that starts no valid sequence is escaped alone; the next one may start one.
    if (!codePoint) pos = start + 1;
    return {text.substr(start, pos - start), !codePoint || isUnsafeOnTerminal(*codePoint)};
}

// How many characters a piece shows as.
std::size_t shownLength(const Piece& piece) {
    return piece.escaped ? 4 * piece.bytes.size() : 1;
}

void appendShown(std::string& out, const Piece& piece) {
    if (!piece.escaped) {
        out += piece.bytes;
        return;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const char c : piece.bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
}

} // namespace

bool isUnsafeOnTerminal(char32_t codePoint) {
    if (codePoint < 0x7F) return codePoint < 0x20;
    return codePoint <= 0x9F || (codePoint >= kFormatCharacters[0].first && isFormatCharacter(codePoint));
}

std::string shownSafely(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();)
        appendShown(out, nextPiece(text, pos));
    return out;
}

std::string shownBounded(std::string_view text) {
    std::size_t shown = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        shown += shownLength(nextPiece(text, pos));
        if (shown > kQuoteCut) return quoted(text);
    }
    return shownSafely(text);
}

std::string shownPath(std::string_view path) {
    std::vector<Piece> pieces;
    std::size_t shown = 0;
    for (std::size_t pos = 0; pos < path.size();) {
        pieces.push_back(nextPiece(path, pos));
        shown += shownLength(pieces.back());
    }
    std::size_t first = 0;
    const bool cut = shown > kPathShown;
    // The ellipsis takes the place of one character.
    for (; cut && shown > kPathShown - 1; ++first)
        shown -= shownLength(pieces[first]);
    std::string out = cut ? std::string(kEllipsis) : std::string();
    for (std::size_t i = first; i < pieces.size(); ++i)
        appendShown(out, pieces[i]);
    return out;
}

std::string quoted(std::string_view input) {
    std::string out = "'";
    std::size_t shown = 0;
    for (std::size_t pos = 0; pos < input.size();) {
        const Piece piece = nextPiece(input, pos);
        shown += shownLength(piece);
        if (shown > kQuoteCut)
            return out + std::string(kEllipsis) + "' (" + texts::counted(input.size(), "byte", "bytes") + ")";
        appendShown(out, piece);
    }
    return out + "'";
}

} // namespace quelltide::cli::texts
