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
    // n  key                  kind  0x246000   0x245000  read write default text
    { 1, "unknown1",           I4,   0x460c,    0x460c,    4,  4, "512"},
    { 2, "unknown2",           I4,   0x69d3,    0x69d3,    4,  4, "128"},
    { 3, "ptrnode",            I4,   0xa177f,   0xa186f,   4,  4, "30000"},
    { 4, "entryinfonode",      I4,   0xa179c,   0xa188c,   4,  4, "5400"},
    { 5, "peds",               I4,   0xa17b9,   0xa18a9,   4,  4, "140"},
    { 6, "vehicles",           I1,   0xa17d6,   0xa18c6,   1,  1, "110"},
    { 7, "buildings",          I4,   0xa17f0,   0xa18e0,   4,  4, "5500"},
    { 8, "treadables",         I4,   0xa180d,   0xa18fd,   4,  4, "1214"},
    { 9, "objects",            I4,   0xa182a,   0xa191a,   4,  4, "450"},
    {10, "dummys",             I4,   0xa1847,   0xa1937,   4,  4, "2802"},
    {11, "audioscriptobj",     I4,   0xa1864,   0xa1954,   4,  4, "256"},
    {12, "unknown3",           I1,   0xf5432,   0xf54e2,   1,  1, "16"},
    {13, "unknown4",           I1,   0xf54be,   0xf556e,   1,  1, "17"},
    {14, "unknown5",           I4,   0x127458,  0x127698,  4,  4, "850"},
    {15, "unknown6",           I4,   0x15b588,  0x15b6b8,  4,  4, "170"},
    {16, "unknown7",           I4,   0x15b5ac,  0x15b6dc,  4,  4, "174"},
    {17, "unknown8",           I4,   0x15b5d0,  0x15b700,  4,  4, "179"},
    {18, "fonts.txd",          Nm,   0x1fd6b0,  0x1fd498, 16, 16, "MODELS/FONTS.TXD"},
    {19, "hud.txd",            Nm,   0x1fdb2c,  0x1fd914, 16, 16, "MODELS/HUD.TXD"},
    {20, "menu.txd",           Nm,   0x1f34b0,  0x1f33a8, 16, 16, "MODELS/MENU.TXD"},
    {21, "txd.dir",            Nm,   0x217c80,  0x217440, 16, 16, "models\\txd.dir"},
    {22, "txd.img",            Nm,   0x217c50,  0x217410, 16, 16, "models\\txd.img"},
    {23, "carcols.dat",        Nm,   0x1ffa0c,  0x1ff7f4, 12, 12, "CARCOLS.DAT"},
    {24, "default.dat",        Nm,   0x1f4eec,  0x1f4ddc, 16, 16, "DATA\\DEFAULT.DAT"},
    // Fields 25 and 27 read 16 bytes but write 14: the last two bytes are never touched.
    {25, "gta3.dat",           Nm,   0x1f57c4,  0x1f55ac, 16, 14, "DATA\\GTA3.DAT"},
    {26, "handling.cfg",       Nm,   0x2013d4,  0x2010b4, 16, 16, "HANDLING.DAT"},
    {27, "main.scm",           Nm,   0x1ee79c,  0x1ee79c, 16, 14, "main.scm"},
    {28, "weapon.dat",         Nm,   0x2033fc,  0x202cc4, 10, 10, "WEAPON.DAT"},
    {29, "head.wav",           Nm,   0x2035bd,  0x202e85, 16, 16, "AUDIO\\HEAD.WAV"},
    {30, "class.wav",          Nm,   0x2034f5,  0x202dbd, 16, 16, "AUDIO\\CLASS.WAV"},
    {31, "kjah.wav",           Nm,   0x20350e,  0x202dd6, 16, 16, "AUDIO\\KJAH.WAV"},
    {32, "rise.wav",           Nm,   0x203527,  0x202def, 16, 16, "AUDIO\\RISE.WAV"},
    {33, "lips.wav",           Nm,   0x203540,  0x202e08, 16, 16, "AUDIO\\LIPS.WAV"},
    {34, "game.wav",           Nm,   0x203559,  0x202e21, 16, 16, "AUDIO\\GAME.WAV"},
    {35, "msx.wav",            Nm,   0x203572,  0x202e3a, 16, 16, "AUDIO\\MSX.WAV"},
    {36, "flash.wav",          Nm,   0x20358b,  0x202e53, 16, 16, "AUDIO\\FLASH.WAV"},
    {37, "chat.wav",           Nm,   0x2035a4,  0x202e6c, 16, 16, "AUDIO\\CHAT.WAV"},
    {38, "user.files",         Nm,   0x20f495,  0x20ed5d, 16, 16, "GTA3 User Files"},
}};
// clang-format on

const Field* fieldByKey(std::string_view key) {
    for (const Field& field : kFields)
        if (equalIgnoringAsciiCase(key, field.key)) return &field;
    return nullptr;
}

const Field& fieldByNumber(int number) {
    if (number < 1 || number > kFieldCount) throw std::out_of_range("no field number " + std::to_string(number));
    return kFields[static_cast<std::size_t>(number - 1)];
}

} // namespace quelltide
