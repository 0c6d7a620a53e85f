#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/map/image_directory.h"

namespace quelltide::testing {

// An entry of an image's directory as its reader handed it on, kept past the call.
struct RecordedEntry {
    std::uint64_t number;
    std::uint32_t size;
    std::string name;
    std::string extension;
    EntryKind kind;
    bool cut;

    bool operator==(const RecordedEntry& other) const {
        return number == other.number && size == other.size && name == other.name && extension == other.extension &&
               kind == other.kind && cut == other.cut;
    }
};

inline void PrintTo(const RecordedEntry& entry, std::ostream* out) {
    *out << "#" << entry.number << " size " << entry.size << " '" << entry.name << "' . '" << entry.extension
         << "' kind " << static_cast<int>(entry.kind) << (entry.cut ? " cut" : "");
}

// Every entry a directory's reader hands on, in order.
class RecordedEntries final : public DirectoryEntries {
public:
    void entry(const DirectoryEntry& entry) override {
        entries.push_back(
            {entry.number, entry.size, std::string(entry.name), std::string(entry.extension), entry.kind, entry.cut});
    }
    std::vector<RecordedEntry> entries;
};

} // namespace quelltide::testing
