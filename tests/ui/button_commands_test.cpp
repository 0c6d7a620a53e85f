#include "ui/button_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/field_table.h"

namespace quelltide::ui {
namespace {

TEST(DefaultButtons, EveryFieldHasOneButtonOfItsGroupAndOneOfItsPage) {
    std::map<int, int> groupButtons;
    for (const DefaultButton& row : kDefaultButtons) {
        if (row.button == 25 || row.button == 30) continue;
        for (int field = row.firstField; field <= row.lastField; ++field)
            ++groupButtons[field];
    }
    for (const Field& field : kFields) {
        EXPECT_EQ(groupButtons[field.number], 1) << field.number;
        const DefaultButton* page = defaultButton(field.group() == FieldGroup::Limits ? 25 : 30);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(field.number >= page->firstField && field.number <= page->lastField) << field.number;
    }
    EXPECT_EQ(defaultButton(25)->lastField, 17);
    EXPECT_EQ(defaultButton(30)->firstField, 18);
}

TEST(InfoButtons, NameTheWidthOfTheirFieldAndTheDefaultItsButtonSets) {
    // Info buttons 4, 7, ..., 21 sit beside the Default buttons of fields 3 to 11.
    const int defaultButtons[] = {3, 6, 8, 10, 12, 14, 16, 18, 20};
    for (int i = 0; i < 9; ++i) {
        const InfoButton& info = kInfoButtons[static_cast<std::size_t>(i)];
        const Field& field = fieldByNumber(3 + i);
        SCOPED_TRACE(info.button);
        EXPECT_EQ(defaultButton(defaultButtons[i])->firstField, field.number);
        EXPECT_EQ(info.button, defaultButtons[i] + 1);
        const std::string width = field.kind == FieldKind::Int8 ? "1 byte" : "4 byte";
        EXPECT_NE(info.text.find(" - " + width + "\r\n"), std::string_view::npos);
        const std::string named = "Default = " + std::string(field.defaultText) + "\r\n";
        // Two texts name another number than their Default button sets.
        const bool differs = info.button == 4 || info.button == 19;
        EXPECT_EQ(info.text.find(named) == std::string_view::npos, differs);
    }
    EXPECT_NE(infoButton(4)->text.find("Default = 30 000\r\n"), std::string_view::npos);
    EXPECT_NE(infoButton(19)->text.find("Default = 450\r\n"), std::string_view::npos);
    EXPECT_EQ(infoButton(5), nullptr);
    EXPECT_EQ(defaultButton(4), nullptr);
}

} // namespace
} // namespace quelltide::ui
