#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_load.h"
#include "tests/support/game_model.h"

// What the quirk cases are made of: one small map most of them start from,
// the bytes of the game's binary files, and their results spelled out.
namespace quelltide::testing::quirks {

// The map: GTA3.DAT names A.IDE, A.COL and A.IPL; DEFAULT.DAT is empty;
// object.dat names nothing; the main image's directory and the cutscene
// directory are there and empty. A.IDE defines box (1000) and crate (1001),
// both of the game's own dictionary generic, A.COL gives both a box of +-1,
// and an instance of one at (20, 20) lies inside sector (50, 50): one node.
// At (40, 20) its rectangle crosses from sector 50 into 51: two nodes. A box
// of +-30 at (20, 20) covers sectors 49-51 both ways: nine nodes.
inline constexpr const char* kDefaultDat = "DATA\\DEFAULT.DAT";
inline constexpr const char* kGta3Dat = "DATA\\GTA3.DAT";
inline constexpr const char* kDefaultPath = "DATA/DEFAULT.DAT";
inline constexpr const char* kGta3Path = "DATA/GTA3.DAT";
inline constexpr const char* kIdePath = "DATA/A.IDE";
inline constexpr const char* kIplPath = "DATA/A.IPL";
inline constexpr const char* kObjectDataPath = "DATA/OBJECT.DAT";
inline constexpr const char* kMainDirectoryPath = "models/gta3.dir";
inline constexpr const char* kCutsceneDirectoryPath = "anim/cuts.dir";

inline const std::string kMapLevel = "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL DATA\\A.IPL\n";
inline const std::string kBoxAndCrate = "objs\n1000 box generic 1 100 0\n1001 crate generic 1 100 0\nend\n";

inline const GameBox kUnitBox = {{-1, -1, -1}, {1, 1, 1}};
inline const GameBox kWideBox = {{-30, -30, -30}, {30, 30, 30}};

// A collision entry: tag, size, then a body of the 24-byte name, the
// bounding sphere, the box, the five counts (all 0) and `extra` bytes more.
std::string collision(const std::string& name, const GameBox& box, const std::string& tag = "COLL",
                      std::size_t extra = 0);
inline const std::string kBoxAndCrateCollisions = collision("box", kUnitBox) + collision("crate", kUnitBox);

// An entry of an image's directory: its offset and size in 2,048-byte
// sectors, then its name in 24 bytes.
struct DirectoryEntry {
    std::string name;
    std::uint32_t size = 1;
};
std::string directory(const std::vector<DirectoryEntry>& entries);

// An inst line: id and name, then x and y, then z 0, scale 1 and no rotation.
std::string inst(const std::string& idAndName, const std::string& xy = "20 20",
                 const std::string& rest = "0 1 1 1 0 0 0 1");

// A literal's bytes, zero bytes inside it included.
template <std::size_t N> std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::string repeated(const std::string& line, int times);

// The usual map with its IDE, collision and IPL files given.
GameFolder map(const std::string& ide, const std::string& collisions, const std::string& ipl,
               const std::string& gta3 = kMapLevel);
GameFolder mapPlacing(const std::string& instances);
GameFolder with(GameFolder folder, const std::string& path, const std::string& bytes);
GameFolder without(GameFolder folder, const std::string& path);

struct Counts {
    std::uint64_t ptrNodes = 0, entryInfoNodes = 0, buildings = 0, treadables = 0, dummys = 0;
};
inline constexpr Counts kOneBuilding = {1, 0, 1, 0, 0};

// The texture dictionaries the game adds itself: fonts, hud, skin, splash,
// frontend, menu, generic and particle.
inline constexpr std::uint64_t kGameOwnDictionaries = 8;

// A load of the five pools, the game's own dictionaries and no more.
GameLoad loaded(Counts counts, std::vector<LoadEvent> crashes = {}, std::vector<LoadEvent> hazards = {});
// `load` with `more` texture dictionaries named besides the game's own.
GameLoad withDictionaries(std::uint64_t more, GameLoad load);

LoadEvent at(const char* cause, const std::string& file, std::uint64_t line);
LoadEvent slot(int number); // a missing level file
// An event the game meets outside every file: `what` it names.
LoadEvent naming(const char* cause, const std::string& what);

// The cases of the images, their directories, the texture dictionaries and
// the names of files (game_quirks_images.cpp).
std::vector<QuirkCase> imageCases();
std::vector<QuirkCase> dictionaryCases();
std::vector<QuirkCase> fileNameCases();

} // namespace quelltide::testing::quirks
