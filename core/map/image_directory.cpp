#include "core/map/image_directory.h"

#include <algorithm>
#include <iterator>

namespace quelltide {

namespace {

constexpr std::size_t kSizeAt = 4;
constexpr std::size_t kNameAt = 8;

// The words the game compares an extension with, each spelled in these two ways only.
struct ExtensionWord {
    std::string_view word;
    EntryKind kind;
};
constexpr ExtensionWord kExtensionWords[] = {
    {"DFF", EntryKind::Model},
    {"dff", EntryKind::Model},
    {"TXD", EntryKind::Textures},
    {"txd", EntryKind::Textures},
};

std::uint32_t littleEndian32(const char* bytes) {
    const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[i])}; };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// What the name says, with the extension compared as the game compares C
// strings: `ended` tells whether a zero byte ends it inside the entry.
EntryKind kindOf(std::string_view extension, bool ended) {
    for (const ExtensionWord& word : kExtensionWords) {
        if (ended && extension == word.word) return word.kind;
        // Unended, it matches so far: what follows the entry decides.
        if (!ended && word.word.substr(0, extension.size()) == extension) return EntryKind::Unended;
    }
    return EntryKind::Other;
}

} // namespace

bool ImageDirectory::feed(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t taken = std::min(piece.size(), buffer_.size() - held_);
        std::copy_n(piece.data(), taken, buffer_.data() + held_);
        held_ += taken;
        piece.remove_prefix(taken);
        if (held_ == buffer_.size()) deliver();
    }
    return true;
}

void ImageDirectory::finish() {
    if (held_ > 0) deliver();
}

void ImageDirectory::deliver() {
    DirectoryEntry entry{++delivered_,          littleEndian32(buffer_.data() + kSizeAt), {}, {}, EntryKind::NoDot,
                         held_ < buffer_.size()};
    held_ = 0;
    char* const name = buffer_.data() + kNameAt;
    char* const nameEnd = name + kEntryNameBytes;
    char* const stop = std::find_if(name, nameEnd, [](char c) { return c == '.' || c == '\0'; });
    if (stop != nameEnd && *stop == '.') {
        // The game cuts the name there, in its buffer: a later short read keeps the cut.
        *stop = '\0';
        char* const extensionEnd = std::find(stop + 1, nameEnd, '\0');
        entry.name = std::string_view(name, static_cast<std::size_t>(stop - name));
        entry.extension = std::string_view(stop + 1, static_cast<std::size_t>(extensionEnd - (stop + 1)));
        entry.kind = kindOf(entry.extension, extensionEnd != nameEnd);
    }
    entries_.entry(entry);
}

DirectoryPath directoryPathOf(std::string_view imagePath) {
    constexpr std::string_view kDirectory = "DIR";
    const std::size_t dot = imagePath.rfind('.');
    if (dot == std::string_view::npos) return {DirectoryPath::Outcome::NoDot, {}};
    if (imagePath.size() - dot - 1 < kDirectory.size()) return {DirectoryPath::Outcome::ShortExtension, {}};
    std::string path(imagePath);
    path.replace(dot + 1, kDirectory.size(), kDirectory);
    return {DirectoryPath::Outcome::Found, std::move(path)};
}

} // namespace quelltide
