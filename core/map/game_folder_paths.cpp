#include "core/map/game_folder_paths.h"

#include <algorithm>
#include <utility>

#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

char32_t foldedLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20; // А to Я
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50; // Ё, Ђ, Є, І, Ї and the rest of that row
    if (c == 0x0490) return 0x0491;                  // Ґ
    return c;
}

// Stands for a byte that is no UTF-8: a lone surrogate, which no decoded character can be.
constexpr char32_t kUndecodedByte = 0xDC00;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Windows trims a name before a separator of a single dot at its end
// ("DATA.\\" is "DATA\\", "DATA..\\" stays), and the last name of every blank
// and dot at its end: Microsoft's "File path formats on Windows systems",
// under "Trim characters".
std::string_view withoutOneTrailingDot(std::string_view name) {
    const bool single = name.size() >= 2 && name.back() == '.' && name[name.size() - 2] != '.';
    return single ? name.substr(0, name.size() - 1) : name;
}

std::string_view withoutTrailingBlanksAndDots(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.remove_suffix(1);
    return name;
}

// The names Windows keeps for its devices, which a last name stands for in
// any folder and with any extension ("NUL.txt" is NUL): Microsoft's "Naming
// Files, Paths, and Namespaces".
constexpr std::string_view kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                             "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                             "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// The device a last name stands for: its part before the first dot, without blanks at its end.
std::optional<std::string_view> deviceNamed(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (const std::string_view device : kDeviceNames)
        if (equalIgnoringAsciiCase(base, device)) return device;
    return std::nullopt;
}

} // namespace

std::u32string foldedFileName(std::string_view utf8) {
    std::u32string folded;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        if (const auto c = nextUtf8(utf8, pos)) {
            folded += foldedLetter(*c);
        } else {
            folded += kUndecodedByte + static_cast<unsigned char>(utf8[start]);
            pos = start + 1;
        }
    }
    return folded;
}

GameFolderPaths::GameFolderPaths(FileSystem& fileSystem, std::string gameFolder)
    : fileSystem_(fileSystem), gameFolder_(std::move(gameFolder)) {}

GameFolderPaths::Resolution GameFolderPaths::find(std::string_view relativePath) {
    if (relativePath.empty()) return Resolution(Outcome::Missing);
    if (isSeparator(relativePath.front())) return Resolution(Outcome::OutsideFolder);
    const bool namesAFolder = isSeparator(relativePath.back());
    std::vector<std::string_view> names;
    while (!relativePath.empty()) {
        const auto separator = std::find_if(relativePath.begin(), relativePath.end(), isSeparator);
        const std::string_view name =
            relativePath.substr(0, static_cast<std::size_t>(separator - relativePath.begin()));
        relativePath.remove_prefix(std::min(relativePath.size(), name.size() + 1));
        if (name.find(':') != std::string_view::npos) return Resolution(Outcome::OutsideFolder);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (names.empty()) return Resolution(Outcome::OutsideFolder);
            names.pop_back();
        } else {
            names.push_back(name);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = i + 1 == names.size() && !namesAFolder ? withoutTrailingBlanksAndDots(names[i])
                                                          : withoutOneTrailingDot(names[i]);
    if (namesAFolder || names.empty() || names.back().empty()) return Resolution(Outcome::Missing);
    if (const auto device = deviceNamed(names.back())) {
        Resolution opened(Outcome::Device);
        opened.device = std::string(*device);
        return opened;
    }

    Resolution found(Outcome::Found);
    found.path = gameFolder_;
    for (auto name = names.begin(); name != names.end(); ++name) {
        const Listing& entries = listing(found.path);
        if (entries.error) {
            Resolution unreadable(Outcome::FolderUnreadable);
            unreadable.error = entries.error;
            unreadable.path = found.path;
            for (; name != names.end(); ++name)
                unreadable.path = fileSystem_.childPath(unreadable.path, *name);
            return unreadable;
        }
        const auto matches = entries.byFoldedName.find(foldedFileName(*name));
        if (matches == entries.byFoldedName.end()) return Resolution(Outcome::Missing);
        const std::vector<std::string>& candidates = matches->second;
        auto taken = std::find(candidates.begin(), candidates.end(), *name);
        if (taken == candidates.end()) taken = candidates.begin();
        found.ambiguous = found.ambiguous || candidates.size() > 1;
        found.path = fileSystem_.childPath(found.path, *taken);
    }
    return found;
}

const GameFolderPaths::Listing& GameFolderPaths::listing(const std::string& folder) {
    const auto known = listings_.find(folder);
    if (known != listings_.end()) return known->second;
    Listing listing;
    try {
        if (auto names = fileSystem_.folderEntries(folder)) {
            std::sort(names->begin(), names->end());
            for (std::string& name : *names)
                listing.byFoldedName[foldedFileName(name)].push_back(std::move(name));
        }
    } catch (const IoError& error) {
        listing.error = error;
    }
    return listings_.emplace(folder, std::move(listing)).first->second;
}

} // namespace quelltide
