#include "tests/support/game_model_images.h"

#include <algorithm>
#include <array>

#include "core/text/ascii_case.h"

namespace quelltide::testing::game {

namespace {

constexpr std::size_t kTxdNameBytes = 20;        // TxdDef::name
constexpr std::size_t kEntryBytes = 32;          // CDirectory::DirectoryInfo
constexpr std::size_t kEntryName = 8;            // after the offset and the size
constexpr std::size_t kEntryNameBytes = 24;      //
constexpr std::size_t kDirectoryNameBytes = 132; // LoadCdDirectory's dirname, its zero included

std::uint32_t littleEndian32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

TextureStore::Slot TextureStore::slotNamed(std::string_view name) {
    std::string key = lowerAsciiCopy(name);
    asked_.insert(key);
    if (const auto found = numbers_.find(key); found != numbers_.end()) return {found->second};
    // CPool::New steps before it looks: the k-th slot handed out is number k,
    // the pool's last (the size-th) wraps to number 0, and after it there is none.
    // A pool of no slots holds nothing either.
    const std::int64_t k = ++handedOut_;
    // A full pool: AddTxdSlot writes through null before it copies any name.
    if (k > size_) return {};
    const int number = k == size_ ? 0 : static_cast<int>(k);
    numbers_.emplace(std::move(key), number);
    return {number, name.size() >= kTxdNameBytes};
}

std::vector<DirectoryEntry> imageDirectoryEntries(std::string_view bytes) {
    std::vector<DirectoryEntry> entries;
    std::array<char, kEntryBytes> entry{}; // the game's one buffer, read into again and again
    std::uint64_t number = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kEntryBytes) {
        const std::size_t piece = std::min(kEntryBytes, bytes.size() - at);
        // A short first piece leaves the rest of the buffer as the stack held it.
        if (piece < kEntryBytes && number == 0) break;
        std::copy_n(bytes.data() + at, piece, entry.begin());
        ++number;
        char* const name = entry.data() + kEntryName;
        char* const zero = std::find(name, name + kEntryNameBytes, '\0');
        if (zero == name + kEntryNameBytes) break; // the name runs on past the entry
        char* const dot = std::find(name, zero, '.');
        if (dot == zero) break; // strchr finds no '.': the game reads at address 1
        entries.push_back(
            {number, littleEndian32(entry.data() + 4), std::string(name, dot), std::string(dot + 1, zero)});
        *dot = '\0';
    }
    return entries;
}

std::uint64_t directoryEntryCount(std::string_view bytes) {
    return (bytes.size() + kEntryBytes - 1) / kEntryBytes;
}

ImageDirectory imageDirectoryOf(std::string_view image) {
    using Kind = ImageDirectory::Kind;
    if (image.size() >= kDirectoryNameBytes) return {Kind::Undefined, {}};
    const std::size_t dot = image.rfind('.');
    if (dot == std::string_view::npos) return {Kind::NoDot, {}};
    // strncpy writes 3 bytes and no zero: with fewer after the '.', the name runs into whatever follows.
    if (image.size() - dot - 1 < 3) return {Kind::Undefined, {}};
    std::string path(image);
    path.replace(dot + 1, 3, "DIR");
    return {Kind::Named, std::move(path)};
}

} // namespace quelltide::testing::game
