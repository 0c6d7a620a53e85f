#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quelltide {

// The game executable that is patched, whichever file of its folder the user names.
inline constexpr std::string_view kExecutableName = "gta3.exe";

// Where the fields stand in each build of the game executable, named after
// the exact size of the build that has it (see game_builds.h).
enum class Layout { Size246000, Size245000 };

enum class FieldKind { Int32, Int8, Name };

// Limits are the integer fields 1..17, names the fields 18..38.
enum class FieldGroup { Limits, Names };

// Which groups of fields a command writes: a Save's two choices, or the
// groups that a reset restores.
struct FieldGroups {
    bool limits = false;
    bool names = false;

    static FieldGroups both() { return {true, true}; }
    bool includes(FieldGroup group) const { return group == FieldGroup::Limits ? limits : names; }
};

struct Field {
    int number;           // 1..38
    std::string_view key; // a word a person can type, lower case: "vehicles", "main.scm"
    FieldKind kind;
    std::uint32_t offset246000;
    std::uint32_t offset245000;
    std::uint8_t readWidth;
    std::uint8_t writeWidth;
    std::string_view defaultText;
    std::string_view description; // what the game does with it, in a line: "the model id of a thrown grenade"

    FieldGroup group() const { return kind == FieldKind::Name ? FieldGroup::Names : FieldGroup::Limits; }
    std::uint32_t offset(Layout layout) const { return layout == Layout::Size246000 ? offset246000 : offset245000; }
};

inline constexpr int kFieldCount = 38;

// In table order, which is also the order in which fields are read and written.
extern const std::array<Field, kFieldCount> kFields;

// The field with this number; throws std::out_of_range outside 1..38.
const Field& fieldByNumber(int number);

// The field with this key in any letter case, or none. The keys that fields
// 1, 2 and 12 to 17 had before ("unknown1" to "unknown8") still name them,
// but nothing offers or writes them.
const Field* fieldByKey(std::string_view key);

} // namespace quelltide
