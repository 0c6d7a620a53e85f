#include "core/executable/field_table.h"

#include <array>
#include <stdexcept>
#include <string>

#include "core/text/ascii_case.h"

namespace quelltide {

namespace {
constexpr FieldKind I4 = FieldKind::Int32;
constexpr FieldKind I1 = FieldKind::Int8;
constexpr FieldKind Nm = FieldKind::Name;
} // namespace

// clang-format off
const std::array<Field, kFieldCount> kFields = {{
    // n  key                 kind  0x246000   0x245000  read write default text
    //   what the number or the name is
    { 1, "cutscenes",         I4,   0x460c,    0x460c,    4,  4, "512",
     "the cutscene directory: its entries, read from anim\\cuts.dir"},
    { 2, "extraobjects",      I4,   0x69d3,    0x69d3,    4,  4, "128",
     "the extra objects directory: the images' model files that no model defines"},
    { 3, "ptrnode",           I4,   0xa177f,   0xa186f,   4,  4, "30000",
     "sector list nodes: one for each sector that a building, treadable or dummy stands in"},
    { 4, "entryinfonode",     I4,   0xa179c,   0xa188c,   4,  4, "5400",
     "a dynamic object's entries in the sectors it stands in, the map's dummys among them"},
    { 5, "peds",              I4,   0xa17b9,   0xa18a9,   4,  4, "140",
     "the pedestrians in the world at once"},
    { 6, "vehicles",          I1,   0xa17d6,   0xa18c6,   1,  1, "110",
     "the vehicles in the world at once, the game's own 13 trains and 6 planes among them"},
    { 7, "buildings",         I4,   0xa17f0,   0xa18e0,   4,  4, "5500",
     "the map's buildings: placed models with neither a path nor object.dat's data"},
    { 8, "treadables",        I4,   0xa180d,   0xa18fd,   4,  4, "1214",
     "the map's treadables: placed models that a path group runs over"},
    { 9, "objects",           I4,   0xa182a,   0xa191a,   4,  4, "450",
     "the dynamic objects in the world at once"},
    {10, "dummys",            I4,   0xa1847,   0xa1937,   4,  4, "2802",
     "the map's dummys: placed models that object.dat names, before they become objects"},
    {11, "audioscriptobj",    I4,   0xa1864,   0xa1954,   4,  4, "256",
     "the sounds that the mission script places in the world"},
    {12, "medictype",         I1,   0xf5432,   0xf54e2,   1,  1, "16",
     "the ped type that a new medic gets"},
    {13, "firemantype",       I1,   0xf54be,   0xf556e,   1,  1, "17",
     "the ped type that a new fireman gets"},
    {14, "txdstore",          I4,   0x127458,  0x127698,  4,  4, "850",
     "the texture dictionary store: a slot for each dictionary the game, its IDE files and images name"},
    {15, "grenademodel",      I4,   0x15b588,  0x15b6b8,  4,  4, "170",
     "the model id of a thrown grenade"},
    {16, "molotovmodel",      I4,   0x15b5ac,  0x15b6dc,  4,  4, "174",
     "the model id of a thrown molotov"},
    {17, "missilemodel",      I4,   0x15b5d0,  0x15b700,  4,  4, "179",
     "the model id of a fired rocket"},
    {18, "fonts.txd",         Nm,   0x1fd6b0,  0x1fd498, 16, 16, "MODELS/FONTS.TXD",
     "the texture dictionary of the fonts"},
    {19, "hud.txd",           Nm,   0x1fdb2c,  0x1fd914, 16, 16, "MODELS/HUD.TXD",
     "the texture dictionary of the HUD"},
    {20, "menu.txd",          Nm,   0x1f34b0,  0x1f33a8, 16, 16, "MODELS/MENU.TXD",
     "the texture dictionary of the menu"},
    {21, "txd.dir",           Nm,   0x217c80,  0x217440, 16, 16, "models\\txd.dir",
     "the directory of the texture image that the game makes for a new video card"},
    {22, "txd.img",           Nm,   0x217c50,  0x217410, 16, 16, "models\\txd.img",
     "the texture image that the game makes for a new video card"},
    {23, "carcols.dat",       Nm,   0x1ffa0c,  0x1ff7f4, 12, 12, "CARCOLS.DAT",
     "the vehicle colours, in the data folder"},
    {24, "default.dat",       Nm,   0x1f4eec,  0x1f4ddc, 16, 16, "DATA\\DEFAULT.DAT",
     "the first level file"},
    // Fields 25 and 27 read 16 bytes but write 14: the last two bytes are never touched.
    {25, "gta3.dat",          Nm,   0x1f57c4,  0x1f55ac, 16, 14, "DATA\\GTA3.DAT",
     "the second level file, which names the map's files"},
    {26, "handling.cfg",      Nm,   0x2013d4,  0x2010b4, 16, 16, "HANDLING.DAT",
     "the vehicle handling, in the data folder"},
    {27, "main.scm",          Nm,   0x1ee79c,  0x1ee79c, 16, 14, "main.scm",
     "the mission script, in the data folder"},
    {28, "weapon.dat",        Nm,   0x2033fc,  0x202cc4, 10, 10, "WEAPON.DAT",
     "the weapons' data, in the data folder"},
    {29, "head.wav",          Nm,   0x2035bd,  0x202e85, 16, 16, "AUDIO\\HEAD.WAV",
     "the radio station Head Radio"},
    {30, "class.wav",         Nm,   0x2034f5,  0x202dbd, 16, 16, "AUDIO\\CLASS.WAV",
     "the radio station Double Clef FM"},
    {31, "kjah.wav",          Nm,   0x20350e,  0x202dd6, 16, 16, "AUDIO\\KJAH.WAV",
     "the radio station K-Jah"},
    {32, "rise.wav",          Nm,   0x203527,  0x202def, 16, 16, "AUDIO\\RISE.WAV",
     "the radio station Rise FM"},
    {33, "lips.wav",          Nm,   0x203540,  0x202e08, 16, 16, "AUDIO\\LIPS.WAV",
     "the radio station Lips 106"},
    {34, "game.wav",          Nm,   0x203559,  0x202e21, 16, 16, "AUDIO\\GAME.WAV",
     "the radio station Game FM"},
    {35, "msx.wav",           Nm,   0x203572,  0x202e3a, 16, 16, "AUDIO\\MSX.WAV",
     "the radio station MSX FM"},
    {36, "flash.wav",         Nm,   0x20358b,  0x202e53, 16, 16, "AUDIO\\FLASH.WAV",
     "the radio station Flashback 95.6"},
    {37, "chat.wav",          Nm,   0x2035a4,  0x202e6c, 16, 16, "AUDIO\\CHAT.WAV",
     "the radio station Chatterbox FM"},
    {38, "user.files",        Nm,   0x20f495,  0x20ed5d, 16, 16, "GTA3 User Files",
     "the folder of the saved games and settings, under the user's documents"},
}};
// clang-format on

namespace {

// The keys that fields 1, 2 and 12 to 17 had before their use in the game was
// known: presets written then still name them so.
struct FormerKey {
    std::string_view key;
    int number;
};
constexpr FormerKey kFormerKeys[] = {
    {"unknown1", 1},  {"unknown2", 2},  {"unknown3", 12}, {"unknown4", 13},
    {"unknown5", 14}, {"unknown6", 15}, {"unknown7", 16}, {"unknown8", 17},
};

} // namespace

const Field* fieldByKey(std::string_view key) {
    for (const Field& field : kFields)
        if (equalIgnoringAsciiCase(key, field.key)) return &field;
    for (const FormerKey& former : kFormerKeys)
        if (equalIgnoringAsciiCase(key, former.key)) return &fieldByNumber(former.number);
    return nullptr;
}

const Field& fieldByNumber(int number) {
    if (number < 1 || number > kFieldCount) throw std::out_of_range("no field number " + std::to_string(number));
    return kFields[static_cast<std::size_t>(number - 1)];
}

} // namespace quelltide
