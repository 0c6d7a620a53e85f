/*
 * Checks the table that turns a button's number into what the button does: open, save, set a run
 * of fields to their defaults, or show an information text. Single buttons are looked up with
 * buttonCommand(), while the check of the Default buttons walks kButtonCommands and counts how
 * often each field of the field table is covered. The tests keep no state between them.
 */
#include "ui/button_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/field_table.h"

namespace quelltide::ui {
namespace {

using Kind = ButtonCommand::Kind;

TEST(ButtonCommands, OpenAndSaveAreTheFirstTwoButtons) {
    EXPECT_EQ(buttonCommand(1).kind, Kind::Open);
    EXPECT_EQ(buttonCommand(2).kind, Kind::Save);
    for (int button = 3; button <= kButtonCount; ++button)
        EXPECT_NE(buttonCommand(button).kind, Kind::Open) << button;
    EXPECT_THROW(buttonCommand(0), std::out_of_range);
    // The number is written out, so adding a button 39 makes this line fail until it is raised.
    EXPECT_THROW(buttonCommand(39), std::out_of_range);
}

TEST(ButtonCommands, EveryFieldHasOneDefaultButtonOfItsGroupAndOneOfItsPage) {
    // A page's button covers the whole group of fields; a group box's covers a part.
    std::map<int, int> groupButtons, pageButtons;
    for (const ButtonCommand& command : kButtonCommands) {
        if (command.kind != Kind::Defaults) continue;
        const FieldGroup group = fieldByNumber(command.firstField).group();
        // A run is given by its two ends only, so both must lie in one group; a run from 17 to 18
        // would cross from one page to the other.
        EXPECT_EQ(fieldByNumber(command.lastField).group(), group);
        // Both ends have to match the group's: 1 to 17 for the limits, 18 to 38 for the rest. A
        // run of 29 to 37 therefore counts for a group box.
        const bool wholePage = command.firstField == (group == FieldGroup::Limits ? 1 : 18) &&
                               command.lastField == (group == FieldGroup::Limits ? 17 : 38);
        for (int field = command.firstField; field <= command.lastField; ++field)
            ++(wholePage ? pageButtons : groupButtons)[field];
    }
    for (const Field& field : kFields) {
        EXPECT_EQ(groupButtons[field.number], 1) << field.number;
        EXPECT_EQ(pageButtons[field.number], 1) << field.number;
    }
}

TEST(ButtonCommands, InfoButtonsStandBesideTheDefaultsOfThePoolsAndNameTheirWidth) {
    // Info buttons follow the Default buttons of fields 3 to 11, in field order.
    int field = 3;
    for (int button = 1; button <= kButtonCount; ++button) {
        const ButtonCommand& command = buttonCommand(button);
        if (command.kind != Kind::Info) continue;
        SCOPED_TRACE(button);
        // Button 1 has no predecessor, and asking for 0 throws, but it is the Open button and was
        // skipped above.
        const ButtonCommand& before = buttonCommand(button - 1);
        EXPECT_EQ(before.kind, Kind::Defaults);
        EXPECT_EQ(before.firstField, field);
        // The same first and last field means that the Default button sets this one field alone.
        EXPECT_EQ(before.lastField, field);
        const Field& described = fieldByNumber(field);
        const std::string width = described.kind == FieldKind::Int8 ? "1 byte" : "4 byte";
        EXPECT_NE(command.infoText.find(" - " + width + "\r\n"), std::string_view::npos);
        const std::string named = "Default = " + std::string(described.defaultText) + "\r\n";
        // Two texts name another number than their Default button sets.
        const bool differs = button == 4 || button == 19;
        EXPECT_EQ(command.infoText.find(named) == std::string_view::npos, differs);
        // Moves on only after an Info button, so field runs from 3 to 11 and stands at 12 after
        // the ninth.
        ++field;
    }
    EXPECT_EQ(field, 12) << "one Info button for each of the nine pools";
    EXPECT_NE(buttonCommand(4).infoText.find("Default = 30 000\r\n"), std::string_view::npos);
    EXPECT_NE(buttonCommand(19).infoText.find("Default = 450\r\n"), std::string_view::npos);
}

} // namespace
} // namespace quelltide::ui
