#pragma once

#include <array>
#include <string_view>

namespace quelltide::ui {

// A Default button sets the default texts of fields first..last, in that order.
struct DefaultButton {
    int button;
    int firstField;
    int lastField;
};

// An Info button shows a fixed description of one limit.
struct InfoButton {
    int button;
    std::string_view text; // UTF-8, lines joined by CR LF
};

inline constexpr std::array<DefaultButton, 27> kDefaultButtons = {{
    {5, 1, 2},    {3, 3, 3},    {6, 4, 4},    {8, 5, 5},    {10, 6, 6},   {12, 7, 7},   {14, 8, 8},
    {16, 9, 9},   {18, 10, 10}, {20, 11, 11}, {22, 12, 13}, {23, 14, 15}, {24, 16, 17}, {25, 1, 17},
    {26, 18, 18}, {27, 19, 19}, {28, 20, 20}, {29, 21, 22}, {31, 23, 23}, {32, 24, 24}, {33, 25, 25},
    {34, 26, 26}, {35, 27, 27}, {36, 28, 28}, {37, 29, 37}, {38, 38, 38}, {30, 18, 38},
}};

extern const std::array<InfoButton, 9> kInfoButtons;

// The row of a button in one of the tables above, or null.
const DefaultButton* defaultButton(int button);
const InfoButton* infoButton(int button);

} // namespace quelltide::ui
