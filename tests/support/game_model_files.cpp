#include "tests/support/game_model_files.h"

#include <array>
#include <optional>
#include <vector>

#include "core/text/windows1251.h"

namespace quelltide::testing::game {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The small letter of a Windows-1251 byte, as Windows compares file names.
char32_t smallLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20; // А-Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50; // Ѐ-Џ: Ё, Ђ, Є, Ї, Ў ...
    if (c == 0x490) return 0x491;                  // Ґ
    return c;
}

const std::array<char, 256> kFolded = [] {
    std::array<char, 256> folded{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto small =
            codePointToWindows1251(smallLetter(windows1251ToCodePoint(static_cast<unsigned char>(byte))));
        folded[static_cast<std::size_t>(byte)] = static_cast<char>(small ? *small : static_cast<unsigned char>(byte));
    }
    return folded;
}();

std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = kFolded[static_cast<unsigned char>(c)];
    return out;
}

} // namespace

GameFiles::GameFiles(const GameFolder& folder) {
    for (const auto& file : folder.files) {
        // A path Windows-1251 cannot spell is one the game cannot name.
        if (const std::optional<std::string> bytes = utf8ToWindows1251(file.first))
            byFoldedPath_.emplace(folded(*bytes), &file);
    }
}

GameFiles::Found GameFiles::open(std::string_view name) const {
    using How = Found::How;
    if (!name.empty() && isSeparator(name[0])) return {How::Outside};
    if (name.size() >= 2 && name[1] == ':') return {How::Outside};
    // Windows drops the trailing blanks and dots of the last name.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.remove_suffix(1);
    if (name.empty() || isSeparator(name.back())) return {How::Missing};

    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (names.empty()) return {How::Outside};
            names.pop_back();
        } else if (!part.empty() && part != ".") {
            names.push_back(part);
        }
        start = end + 1;
    }
    if (names.empty()) return {How::Missing};
    std::string path;
    for (const std::string_view part : names)
        path += (path.empty() ? "" : "/") + folded(part);
    const auto found = byFoldedPath_.find(path);
    if (found == byFoldedPath_.end()) return {How::Missing};
    return {How::Opened, &found->second->first, &found->second->second};
}

} // namespace quelltide::testing::game
