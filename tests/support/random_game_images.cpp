#include "tests/support/random_game_images.h"

#include "tests/support/little_endian.h"

namespace quelltide::testing::generator {

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kNameBytes = 24; // after the offset and the size

// An entry's 24 name bytes.
std::string nameBytes(Random& random, const ImageEntry& entry, QuirkLog& log) {
    std::string bytes = entry.name + "." + entry.extension;
    bytes += '\0';
    if (bytes.size() + 4 <= kNameBytes && random.percent(5)) {
        log.note("a directory entry with bytes after its name's zero");
        bytes += random.pick({std::string("old"), std::string(".txd"), std::string("x.dff")});
    }
    bytes.resize(kNameBytes, '\0');
    return bytes;
}

// The name bytes as the game leaves them in its buffer once it has read the
// entry: the first '.' made a zero byte.
std::string asTheGameLeavesThem(std::string name) {
    name[name.find('.')] = '\0';
    return name;
}

// A zero byte within the 24, and a '.' before it.
bool endsWell(const std::string& name) {
    const std::size_t zero = name.find('\0');
    return zero < kNameBytes && name.find('.') < zero;
}

void appendHeader(std::string& bytes, std::uint32_t offset, std::uint32_t size) {
    appendLittleEndian32(bytes, offset);
    appendLittleEndian32(bytes, size);
}

} // namespace

std::string imageDirectoryBytes(Random& random, const std::vector<ImageEntry>& entries, QuirkLog& log) {
    std::string bytes;
    std::uint32_t offset = 0;
    std::string left; // the name bytes of the entry before, as the game leaves them
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string name = nameBytes(random, entries[i], log);
        appendHeader(bytes, offset, entries[i].size);
        offset += entries[i].size;
        std::size_t kept = kNameBytes;
        if (i > 0 && i + 1 == entries.size() && random.percent(25)) {
            // The piece ends after `kept` bytes of the name; the game reads the rest from what it left.
            const std::size_t whole = name.find('\0') + 1;
            kept = static_cast<std::size_t>(random.between(1, static_cast<int>(whole)));
            if (!endsWell(name.substr(0, kept) + left.substr(kept))) kept = whole;
            if (kept < kNameBytes) log.note("a directory ending in a short entry");
        }
        bytes += name.substr(0, kept);
        left = asTheGameLeavesThem(name);
    }
    return bytes;
}

std::string cutsceneDirectoryBytes(Random& random, int entries, QuirkLog& log) {
    std::string bytes;
    for (int i = 0; i < entries; ++i) {
        appendHeader(bytes, static_cast<std::uint32_t>(i * 40), 40);
        std::string name =
            random.pick({std::string("cut"), std::string("intro"), std::string("amb")}) + std::to_string(i) +
            random.pick({std::string(".ifp"), std::string(".dff"), std::string(".txd"), std::string(".dat")});
        name.resize(kNameBytes, '\0');
        bytes += name;
    }
    if (entries > 0 && random.percent(20)) {
        log.note("a cutscene directory ending in a short entry");
        bytes.resize(bytes.size() - static_cast<std::size_t>(random.between(1, static_cast<int>(kEntryBytes) - 1)));
    }
    return bytes;
}

} // namespace quelltide::testing::generator
