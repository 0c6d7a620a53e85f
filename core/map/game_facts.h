#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The game's fixed facts that its load runs into: the sizes of its tables
// and stores, its world, and the models, collisions and texture dictionaries
// it makes itself.
namespace quelltide::game {

// The model table: ids 0 to 5,499.
inline constexpr std::int32_t kModelIds = 5500;
// The path finder's table of path groups (ids 0 to 4,499), each of 12 nodes.
inline constexpr std::int32_t kPathGroups = 4500;
inline constexpr int kPathNodesPerGroup = 12;
// The path finder's table of the treadables it walks on.
inline constexpr std::uint64_t kPathFinderObjects = 1250;
// object.dat's table of dynamic objects.
inline constexpr std::int32_t kObjectInfos = 168;

// A model whose first draw distance is more than this is a big building.
inline constexpr float kBigBuildingDistance = 300.0f;

// The world: 100 by 100 sectors of 40 by 40 from (-2000, -2000).
inline constexpr std::int32_t kSectorsPerSide = 100;
inline constexpr float kWorldStart = -2000.0f;
inline constexpr float kSectorSize = 40.0f;

// The stores that definitions take an entry of; past its size an entry is
// written beyond the store.
enum class Store { Simple, Time, Clump, Vehicle, Ped, Effect };

struct StoreSize {
    Store store;
    std::string_view name; // as the words of a line name it
    std::uint64_t size;
};

inline constexpr std::array<StoreSize, 6> kStores = {{
    {Store::Simple, "simple (objs)", 5000},
    {Store::Time, "time (tobj)", 30},
    {Store::Clump, "clump (hier)", 5},
    {Store::Vehicle, "vehicle (cars)", 120},
    {Store::Ped, "ped (peds)", 90},
    {Store::Effect, "2dfx", 2000},
}};

inline constexpr const StoreSize& storeSize(Store store) {
    return kStores[static_cast<std::size_t>(store)];
}

struct Vector {
    float x, y, z;
};

struct Box {
    Vector min, max;
};

// The models the game makes before it reads any file: ids 190 to 197, simple
// models without a name, with a draw distance of 80 and collisions of its own.
inline constexpr std::int32_t kFirstOwnModel = 190;
inline constexpr float kOwnModelDistance = 80.0f;
// The texture dictionary each of them names.
inline constexpr std::string_view kOwnModelTextures = "generic";
inline constexpr std::array<Box, 8> kOwnModelBoxes = {{
    {{-0.3f, 0.0f, -0.6f}, {0.3f, -1.2f, 0.6f}},   // car door
    {{-1.2f, -0.3f, -0.2f}, {1.2f, 0.3f, 0.2f}},   // bumper
    {{-0.3f, -0.6f, -0.15f}, {0.3f, 0.6f, 0.15f}}, // panel
    {{-0.7f, -0.2f, -0.3f}, {0.7f, 1.2f, 0.3f}},   // bonnet
    {{-0.7f, -0.9f, -0.3f}, {0.7f, 0.2f, 0.3f}},   // boot
    {{-0.7f, -0.4f, -0.4f}, {0.7f, 0.4f, 0.4f}},   // wheel
    {{-0.3f, -0.3f, -0.3f}, {1.1f, 0.3f, 0.3f}},   // body part A
    {{-0.2f, -0.2f, -0.2f}, {0.7f, 0.2f, 0.2f}},   // body part B
}};

// The collision every hier model shares, as the game sets it up.
inline constexpr Box kClumpBox = {{-2.0f, -2.0f, -2.0f}, {2.0f, 2.0f, 2.0f}};
// The collision every peds model shares, and that each peds line gives model
// 199 too, as the game sets it up.
inline constexpr Box kPedBox = {{-0.35f, -0.35f, -1.0f}, {0.35f, 0.35f, 0.9f}};
inline constexpr std::int32_t kModelGivenPedBox = 199;

// The texture dictionaries the game makes before it reads the map, in the
// order it makes them (fonts, HUD, player skin, splash screen, the menu's two,
// the generic and the particles' textures): slots 1 to 8 of the store.
inline constexpr std::array<std::string_view, 8> kOwnTextureDictionaries = {
    {"fonts", "hud", "skin", "splash", "frontend", "menu", "generic", "particle"}};
// A texture slot keeps a name of 19 bytes and its zero byte.
inline constexpr std::size_t kLongestTextureName = 19;
// The streaming table keeps an entry for 850 texture slots, whatever the
// store's size: a slot of number 850 or more is streamed from past it.
inline constexpr std::int32_t kStreamedTextureSlots = 850;

// The images the game streams from (models\gta3.img, each CDIMAGE and
// models\txd.img): a table of 8, and 64 bytes for each path, its zero byte
// included.
inline constexpr std::size_t kImages = 8;
inline constexpr std::size_t kLongestImagePath = 63;

} // namespace quelltide::game
