// The form's bindings against the core's field table: every field has one
// edit box, on the page of its kind; every field has one Default button of its
// group box and one of its page; each Info button describes the one field
// beside it. Plus a few bindings pinned as designed.

#include "ui/button_bindings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/executable/field_table.h"
#include "tests/ui/expect_form_error.h"
#include "ui/form_controls.h"

namespace quelltide::ui {
namespace {

// Parsed on the first call and kept for the whole run. The tests hold pointers to its controls and
// compare their addresses, so every call has to return the same object.
const FormDescription& mainForm() {
    static const FormDescription form = parseFormDescription(formDescriptionText(GetModuleHandleW(nullptr)));
    return form;
}

// The caption of the page that a control lies on, or nothing for a control of the form itself.
std::string pageOf(const ControlDescription& control) {
    // Climbs from the control through its parents and stops at the first tab sheet. The empty
    // parent name ends the climb, so a control that lies on no page gives an empty caption.
    for (const auto* c = &control; !c->parent.empty(); c = &mainForm().control(c->parent))
        if (c->kind == ControlKind::TabSheet) return c->caption;
    return {};
}

// The names are the captions as the form spells them, since they are compared with what pageOf
// returns. Every kind other than Name belongs to Limits.
std::string pageOfKind(FieldKind kind) {
    return kind == FieldKind::Name ? "Patchs" : "Limits";
}

// The pointers lead into mainForm().controls, in the order of the form, and stay valid because
// that form lives until the program ends.
std::vector<const ControlDescription*> buttonsRunning(ButtonAction action) {
    std::vector<const ControlDescription*> buttons;
    for (const auto& control : mainForm().controls)
        if (control.action == action) buttons.push_back(&control);
    return buttons;
}

TEST(FormBindings, EveryFieldHasOneEditBoxOnThePageOfItsKind) {
    std::map<int, int> boxes;
    for (const auto& control : mainForm().controls) {
        // Field numbers start at 1, so 0 marks a control that shows no field.
        if (!control.field) continue;
        SCOPED_TRACE(control.name);
        ++boxes[control.field];
        EXPECT_EQ(control.kind, ControlKind::Edit);
        EXPECT_EQ(pageOf(control), pageOfKind(fieldByNumber(control.field).kind));
    }
    // The size is checked before the loop below, because boxes[...] adds an entry for a number it
    // lacks and would make the map grow.
    EXPECT_EQ(boxes.size(), kFields.size()) << "no edit box for a field the table lacks";
    for (const Field& field : kFields)
        EXPECT_EQ(boxes[field.number], 1) << field.number;
}

TEST(FormBindings, EveryFieldHasOneDefaultButtonOfItsGroupBoxAndOneOfItsPage) {
    std::map<int, int> groupButtons, pageButtons;
    for (const ControlDescription* button : buttonsRunning(ButtonAction::Defaults)) {
        SCOPED_TRACE(button->name);
        // What the button lies on directly decides: a tab sheet makes it the page's button, while
        // one inside a group box counts for that box, even though the box itself lies on a page.
        const bool forThePage = mainForm().control(button->parent).kind == ControlKind::TabSheet;
        for (const int field : bindingOf(mainForm(), *button).fields) {
            // The conditional yields a reference to one of the two maps, so the count goes up in
            // the map itself and not in a copy.
            ++(forThePage ? pageButtons : groupButtons)[field];
            EXPECT_EQ(pageOfKind(fieldByNumber(field).kind), pageOf(*button)) << field;
        }
    }
    for (const Field& field : kFields) {
        // A field that no button fills is missing from the map, and operator[] then gives 0, so a
        // gap fails here just as a second button does with 2.
        EXPECT_EQ(groupButtons[field.number], 1) << field.number;
        EXPECT_EQ(pageButtons[field.number], 1) << field.number;
    }
}

TEST(FormBindings, DefaultButtonsFillTheirDesignedFields) {
    // Both ends are included: range(29, 37) gives nine fields.
    const auto range = [](int first, int last) {
        std::vector<int> fields;
        for (int field = first; field <= last; ++field)
            fields.push_back(field);
        return fields;
    };
    // The rows overlap: fields 29 to 37 belong to both Button30 and Button37, and field 3 to both
    // Button3 and Button25. That fits the test before, which wants two buttons for each field, one
    // of its page and one of its group box.
    const struct {
        std::string button;
        std::vector<int> fields;
    } rows[] = {
        {"Button3", {3}},           {"Button5", {1, 2}},    {"Button22", {12, 13}},      {"Button24", {16, 17}},
        {"Button25", range(1, 17)}, {"Button29", {21, 22}}, {"Button30", range(18, 38)}, {"Button37", range(29, 37)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        const ButtonBinding binding = bindingOf(mainForm(), mainForm().control(row.button));
        EXPECT_EQ(binding.action, ButtonAction::Defaults);
        // Comparing vectors also compares their order, so a binding has to list its fields in
        // ascending order.
        EXPECT_EQ(binding.fields, row.fields);
    }
}

TEST(FormBindings, OneOpenOneSaveAndTheControlsOfEveryRole) {
    // ASSERT ends the test when the count is wrong, as the next line reads element 0.
    ASSERT_EQ(buttonsRunning(ButtonAction::Open).size(), 1u);
    EXPECT_EQ(buttonsRunning(ButtonAction::Open)[0]->caption, "Open GTA3.EXE");
    ASSERT_EQ(buttonsRunning(ButtonAction::Save).size(), 1u);
    // Compares addresses: the button that runs Save and the one with the SaveButton role must be
    // the same control, not two that look alike.
    EXPECT_EQ(buttonsRunning(ButtonAction::Save)[0], &mainForm().withRole(Role::SaveButton));
    EXPECT_FALSE(mainForm().withRole(Role::SaveButton).enabled) << "Save waits for an Open";
    EXPECT_EQ(mainForm().withRole(Role::PathLabel).kind, ControlKind::Label);
    EXPECT_EQ(mainForm().withRole(Role::SaveLimits).kind, ControlKind::CheckBox);
    EXPECT_EQ(mainForm().withRole(Role::SaveNames).kind, ControlKind::CheckBox);
    EXPECT_EQ(mainForm().withRole(Role::SaveLimits).caption, "Save all main limits");
    EXPECT_EQ(mainForm().withRole(Role::SaveNames).caption, "Save all patchs");
    // Works in both directions: a button without an action fails, and so does an action on a
    // control of another kind.
    for (const auto& control : mainForm().controls)
        EXPECT_EQ(control.action != ButtonAction::None, control.kind == ControlKind::Button) << control.name;
}

TEST(FormBindings, EachInfoButtonDescribesTheOneLimitBesideItWithItsWidth) {
    const auto buttons = buttonsRunning(ButtonAction::Info);
    EXPECT_EQ(buttons.size(), 9u) << "one for each pool";
    for (const ControlDescription* button : buttons) {
        SCOPED_TRACE(button->name);
        // The Info button names no field itself. The field is found through the only edit box
        // inside the same parent, so a second box there would leave it open which one is
        // described.
        const auto edits = mainForm().editsInside(button->parent);
        ASSERT_EQ(edits.size(), 1u);
        const Field& described = fieldByNumber(edits[0]->field);
        const std::string_view text = bindingOf(mainForm(), *button).infoText;
        const std::string width = described.kind == FieldKind::Int8 ? "1 byte" : "4 byte";
        // The first line of the text is the button's infoText, a dash and the width. If the text
        // has no line break, find gives npos and substr returns the whole text, which then has to
        // match.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), button->infoText + " - " + width);
        // Two texts name another number than their Default button sets.
        const bool differs = button->infoText == "PtrNode" || button->infoText == "Dummys";
        // The line break at the end makes the whole number count: without it, a default of 450
        // would also be found in a text that says 4500.
        const std::string named = "Default = " + std::string(described.defaultText) + "\r\n";
        // Holds for the exceptions too: if one of those two texts came to name its field's real
        // default, the test would fail until the exception is taken out.
        EXPECT_EQ(text.find(named) == std::string_view::npos, differs);
    }
    // Pins what the two exceptions say, including the space in 30 000.
    EXPECT_NE(bindingOf(mainForm(), mainForm().control("Button4")).infoText.find("Default = 30 000\r\n"),
              std::string_view::npos);
    EXPECT_NE(bindingOf(mainForm(), mainForm().control("Button19")).infoText.find("Default = 450\r\n"),
              std::string_view::npos);
}

TEST(ButtonBinding, RefusesAnUnknownInfoTextAndADefaultButtonThatFillsNoField) {
    const FormDescription form = parseFormDescription(R"(Form F client=10,10 font=X size=11 color=black
GroupBox G in F bounds=0,0,5,5
Edit E in G bounds=0,0,1,1
Button Empty in G bounds=0,0,1,1 action=defaults
Button Info in F bounds=0,0,1,1 action=info text=Nothing
)");
    const struct {
        std::string button;
        int line;
        std::string message;
    } cases[] = {
        {"Empty", 4, "Empty fills no field"},
        {"Info", 5, "no Info text named Nothing"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.button);
        expectFormError([&] { bindingOf(form, form.control(bad.button)); }, bad.line, bad.message);
    }
}

} // namespace
} // namespace quelltide::ui
