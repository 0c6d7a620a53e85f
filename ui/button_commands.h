#pragma once

#include <array>
#include <string_view>

namespace quelltide::ui {

inline constexpr int kButtonCount = 38;

// What a button of the main window does when it is clicked.
struct ButtonCommand {
    enum class Kind { Open, Save, Defaults, Info };

    Kind kind;
    int firstField = 0; // Defaults: the fields whose default texts it sets, first to last
    int lastField = 0;
    std::string_view infoText = {}; // Info: the description it shows, UTF-8, lines joined by CR LF

    static constexpr ButtonCommand open() { return {Kind::Open}; }
    static constexpr ButtonCommand save() { return {Kind::Save}; }
    static constexpr ButtonCommand defaults(int first, int last) { return {Kind::Defaults, first, last}; }
    static constexpr ButtonCommand info(std::string_view text) { return {Kind::Info, 0, 0, text}; }
};

// Row n - 1 is what Buttonn does.
extern const std::array<ButtonCommand, kButtonCount> kButtonCommands;

// What this button does; throws std::out_of_range outside 1..38.
const ButtonCommand& buttonCommand(int button);

} // namespace quelltide::ui
