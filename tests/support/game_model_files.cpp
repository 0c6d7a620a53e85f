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

// The DOS devices, which a last name opens whatever the folders before it,
// alone or with an extension, letters in any case ("Naming Files, Paths, and
// Namespaces"; Windows up to 10 looks at the last name only). They hold
// nothing: reading one reads no byte. (The superscript COM and LPT digits of
// later lists cannot be spelled in Windows-1251.)
const std::array<std::string, 22> kDevices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                              "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                              "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
const std::string kNothing;

const std::string* deviceNamed(std::string_view last) {
    std::string base(last.substr(0, last.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const std::string& device : kDevices)
        if (base == device) return &device;
    return nullptr;
}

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
    // Ending in a separator, the path names a folder, never a file.
    if (name.empty() || isSeparator(name.back())) return {How::Missing};

    // Windows takes the path apart name by name ("File path formats on Windows
    // systems", Path normalization): runs of separators are one, "." and ".."
    // go first, then a name that ends in one dot loses it, and the last name
    // loses all its trailing dots and blanks (Trim characters).
    std::vector<std::string> names;
    bool leftTheFolder = false;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (names.empty())
                leftTheFolder = true;
            else
                names.pop_back();
        } else if (!part.empty() && part != ".") {
            names.emplace_back(part);
        }
        start = end + 1;
    }
    if (names.empty()) return {How::Missing};
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        if (names[i].back() == '.') names[i].pop_back();
    std::string& last = names.back();
    while (!last.empty() && (last.back() == ' ' || last.back() == '.'))
        last.pop_back();
    // A device opens whatever the folders before it, even ones past the game's folder.
    if (const std::string* device = deviceNamed(last)) return {How::Opened, device, &kNothing};
    if (leftTheFolder) return {How::Outside};
    // Only dots and blanks: the path names the folder the name is in.
    if (last.empty()) return {How::Missing};
    std::string path;
    for (const std::string& part : names)
        path += (path.empty() ? "" : "/") + folded(part);
    const auto found = byFoldedPath_.find(path);
    if (found == byFoldedPath_.end()) return {How::Missing};
    return {How::Opened, &found->second->first, &found->second->second};
}

} // namespace quelltide::testing::game
