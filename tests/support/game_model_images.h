#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// How the game reads its images' directories and keeps its texture
// dictionaries, for the model of its load.
namespace quelltide::testing::game {

// CTxdStore: a CPool of TxdDef slots (field 14 of them), found by name.
class TextureStore {
public:
    explicit TextureStore(std::int32_t size) : size_(size) {}

    struct Slot {
        // Its number in the pool; none when the pool was full (AddTxdSlot then
        // writes through the null CPool::New gives).
        std::optional<int> number;
        bool nameOverruns = false; // added with a name of 20 bytes or more: past TxdDef::name
    };
    // FindTxdSlot (letters in either case), else AddTxdSlot.
    Slot slotNamed(std::string_view name);

    // The slots the load needs: each distinct name asked, held or not.
    std::uint64_t namesAsked() const { return asked_.size(); }

private:
    std::int32_t size_;
    std::int64_t handedOut_ = 0;
    std::map<std::string, int> numbers_; // by the name in small letters
    std::set<std::string> asked_;
};

// One entry of an image's directory as CStreaming::LoadCdDirectory reads it.
struct DirectoryEntry {
    std::uint64_t number;  // from 1
    std::uint32_t size;    // in 2,048-byte sectors; 0 leaves what it names without an entry
    std::string name;      // up to its first '.'
    std::string extension; // after it, up to the name's zero byte
};

// The entries of an image's directory: 32 bytes each, a last piece shorter
// than that taking the rest from the entry before as the game left it (its
// first '.' made a zero byte). Reading stops where the game's would depend on
// memory contents: a short first piece, a name with no zero byte in its 24,
// or no '.' before the zero.
std::vector<DirectoryEntry> imageDirectoryEntries(std::string_view bytes);

// CDirectory::ReadDirFile: one entry for every read that gives a byte.
std::uint64_t directoryEntryCount(std::string_view bytes);

// The directory the game opens for an image: its name with the 3 bytes after
// its last '.' made DIR.
struct ImageDirectory {
    enum class Kind {
        Named,
        NoDot,     // strrchr gives null: the game writes through it
        Undefined, // fewer than 3 bytes after the '.', or a name past LoadCdDirectory's 132 bytes
    } kind;
    std::string path;
};
ImageDirectory imageDirectoryOf(std::string_view image);

} // namespace quelltide::testing::game
