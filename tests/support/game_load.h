#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the game takes while it loads its map, spelled out for the tests: a
// game folder's data as bytes, and what loading it gives.
namespace quelltide::testing {

struct GameFolder {
    // The names in the level-file slots as the game reads them: the bytes
    // before the first zero byte, Windows-1251.
    std::string defaultDat; // slot 24
    std::string gta3Dat;    // slot 25
    // Every file, by its path relative to the game's folder as it stands on
    // disk ("/" between names, UTF-8): its bytes.
    std::map<std::string, std::string> files;
    // The executable's sizes of the three tables the game fills from its
    // images and its cutscene directory while it starts.
    std::int32_t cutsceneDirectorySize = 512; // field 1
    std::int32_t extraObjectsSize = 128;      // field 2
    std::int32_t txdStoreSize = 850;          // field 14
    // The executable's slots that name the texture image and its directory
    // (fields 22 and 21). They name the files the game writes anew when the
    // video card has changed (CreateTxdImageForVideoCard); with the card
    // unchanged, as the count takes it, the game opens MODELS\TXD.IMG, a name
    // in its own code (CStreaming::Init), and nothing reads these slots.
    std::string txdImg = "models\\txd.img";
    std::string txdDir = "models\\txd.dir";
};

// A crash or a hazard, where the game meets it.
struct LoadEvent {
    std::string cause; // "missing-file", "no-collision", "path-objects", ...
    // The file as found on disk, relative to the game's folder ("/" between
    // names); none for a level file that a slot names, and none where the game
    // meets it outside every file (a directory or a dictionary of its own).
    std::optional<std::string> file;
    // Its physical line, from 1; in an image's or the cutscene directory, the
    // entry's number, from 1.
    std::optional<std::uint64_t> line;
    std::optional<int> slot; // 24 or 25: the slot whose level file is missing
    // Only when there is no file, line or slot: what the game names, as its
    // code spells it (MODELS\GTA3.DIR, ANIM\CUTS.DIR, the dictionary fonts).
    std::optional<std::string> what = std::nullopt;

    bool operator==(const LoadEvent& other) const {
        return cause == other.cause && file == other.file && line == other.line && slot == other.slot &&
               what == other.what;
    }
    bool operator!=(const LoadEvent& other) const { return !(*this == other); }
};

struct GameLoad {
    bool holdsData = false; // at least one of the level files exists
    // What the map places into the five pools it fills at load.
    std::uint64_t ptrNodes = 0;       // field 3
    std::uint64_t entryInfoNodes = 0; // field 4
    std::uint64_t buildings = 0;      // field 7
    std::uint64_t treadables = 0;     // field 8
    std::uint64_t dummys = 0;         // field 10
    // What the game puts into the tables that three more limits size.
    std::uint64_t cutscenes = 0;    // field 1: the entries of the cutscene directory
    std::uint64_t extraObjects = 0; // field 2: the images' model files that no model takes
    std::uint64_t txdSlots = 0;     // field 14: the texture dictionary slots in use
    // Every one, each list in the order the game meets them.
    std::vector<LoadEvent> crashes;
    std::vector<LoadEvent> hazards;

    bool operator==(const GameLoad& other) const {
        return holdsData == other.holdsData && ptrNodes == other.ptrNodes && entryInfoNodes == other.entryInfoNodes &&
               buildings == other.buildings && treadables == other.treadables && dummys == other.dummys &&
               cutscenes == other.cutscenes && extraObjects == other.extraObjects && txdSlots == other.txdSlots &&
               crashes == other.crashes && hazards == other.hazards;
    }
    bool operator!=(const GameLoad& other) const { return !(*this == other); }
};

// A folder and what loading it gives, worked out by hand from the game's
// code: one of the ways the game's map load surprises.
struct QuirkCase {
    std::string name; // the quirk, in the game's terms
    GameFolder folder;
    GameLoad expected;
};

inline void PrintTo(const LoadEvent& event, std::ostream* out) {
    *out << event.cause << " at ";
    if (event.file)
        *out << *event.file;
    else if (event.slot)
        *out << "slot " << *event.slot;
    else
        *out << event.what.value_or("nowhere");
    if (event.line) *out << ":" << *event.line;
}

inline void PrintTo(const GameLoad& load, std::ostream* out) {
    *out << (load.holdsData ? "" : "no data; ") << "ptrnode " << load.ptrNodes << ", entryinfonode "
         << load.entryInfoNodes << ", buildings " << load.buildings << ", treadables " << load.treadables << ", dummys "
         << load.dummys << ", cutscenes " << load.cutscenes << ", extraobjects " << load.extraObjects << ", txdstore "
         << load.txdSlots;
    for (const auto* list : {&load.crashes, &load.hazards}) {
        *out << (list == &load.crashes ? "; crashes:" : "; hazards:");
        for (const LoadEvent& event : *list) {
            *out << " ";
            PrintTo(event, out);
        }
    }
}

} // namespace quelltide::testing
