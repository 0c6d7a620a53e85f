#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quelltide {

// The game executable that is patched, whichever file of its folder the user names.
inline constexpr std::string_view kExecutableName = "gta3.exe";

// Shown for an executable of a size that no supported build has.
inline constexpr std::string_view kUnsupportedSizeMessage = "Данный EXE не поддерживается в этой версии аджустера";

// The two builds of the game executable, told apart by their exact size.
enum class Layout { Size246000, Size245000 };

inline constexpr std::uint64_t kSizeOf246000Build = 0x246000;
inline constexpr std::uint64_t kSizeOf245000Build = 0x245000;

// The layout of a file of this size, or none when no supported build has it.
std::optional<Layout> layoutForSize(std::uint64_t size);

enum class FieldKind { Int32, Int8, Name };

enum class FieldGroup { Limits, Names };

struct Field {
    int number;                    // 1..38; shown in edit box "Edit<number>"
    std::string_view groupCaption; // caption of the group box, blanks included
    FieldKind kind;
    std::uint32_t offset246000;
    std::uint32_t offset245000;
    std::uint8_t readWidth;
    std::uint8_t writeWidth;
    std::string_view defaultText;

    FieldGroup group() const { return kind == FieldKind::Name ? FieldGroup::Names : FieldGroup::Limits; }
    std::uint32_t offset(Layout layout) const { return layout == Layout::Size246000 ? offset246000 : offset245000; }
};

inline constexpr int kFieldCount = 38;

// In table order, which is also the order in which fields are read and written.
extern const std::array<Field, kFieldCount> kFields;

// The field with this number; throws std::out_of_range outside 1..38.
const Field& fieldByNumber(int number);

} // namespace quelltide
