#include "core/executable/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quelltide {
namespace {

TEST(FieldTable, NumbersRunOneToThirtyEightInOrder) {
    for (int n = 1; n <= kFieldCount; ++n) {
        EXPECT_EQ(kFields[static_cast<std::size_t>(n - 1)].number, n);
        EXPECT_EQ(&fieldByNumber(n), &kFields[static_cast<std::size_t>(n - 1)]);
    }
    EXPECT_THROW(fieldByNumber(0), std::out_of_range);
    EXPECT_THROW(fieldByNumber(39), std::out_of_range);
}

// A few rows spelled out as the game has them: one of each kind, and the
// names whose read and write widths differ or fall short of 16.
TEST(FieldTable, HoldsTheseRowsExactly) {
    const Field rows[] = {
        {1, "cutscenes", FieldKind::Int32, 0x460c, 0x460c, 4, 4, "512",
         "the cutscene directory: its entries, read from anim\\cuts.dir"},
        {6, "vehicles", FieldKind::Int8, 0xa17d6, 0xa18c6, 1, 1, "110",
         "the vehicles in the world at once, the game's own 13 trains and 6 planes among them"},
        {13, "firemantype", FieldKind::Int8, 0xf54be, 0xf556e, 1, 1, "17", "the ped type that a new fireman gets"},
        {14, "txdstore", FieldKind::Int32, 0x127458, 0x127698, 4, 4, "850",
         "the texture dictionary store: a slot for each dictionary the game, its IDE files and images name"},
        {21, "txd.dir", FieldKind::Name, 0x217c80, 0x217440, 16, 16, "models\\txd.dir",
         "the directory of the texture image that the game makes for a new video card"},
        {23, "carcols.dat", FieldKind::Name, 0x1ffa0c, 0x1ff7f4, 12, 12, "CARCOLS.DAT",
         "the vehicle colours, in the data folder"},
        {25, "gta3.dat", FieldKind::Name, 0x1f57c4, 0x1f55ac, 16, 14, "DATA\\GTA3.DAT",
         "the second level file, which names the map's files"},
        {28, "weapon.dat", FieldKind::Name, 0x2033fc, 0x202cc4, 10, 10, "WEAPON.DAT",
         "the weapons' data, in the data folder"},
        {38, "user.files", FieldKind::Name, 0x20f495, 0x20ed5d, 16, 16, "GTA3 User Files",
         "the folder of the saved games and settings, under the user's documents"},
    };
    for (const Field& row : rows) {
        SCOPED_TRACE(row.number);
        const Field& field = fieldByNumber(row.number);
        EXPECT_EQ(field.key, row.key);
        EXPECT_EQ(field.kind, row.kind);
        EXPECT_EQ(field.offset246000, row.offset246000);
        EXPECT_EQ(field.offset245000, row.offset245000);
        EXPECT_EQ(field.readWidth, row.readWidth);
        EXPECT_EQ(field.writeWidth, row.writeWidth);
        EXPECT_EQ(field.defaultText, row.defaultText);
        EXPECT_EQ(field.description, row.description);
    }
}

// defaults shows what each field is: one line, in plain words, for every field.
TEST(FieldTable, DescribesEveryFieldInALineOfItsOwn) {
    std::set<std::string_view> descriptions;
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        EXPECT_FALSE(field.description.empty());
        EXPECT_EQ(field.description.find('\n'), std::string_view::npos);
        EXPECT_LE(field.description.size(), 100u);
        descriptions.insert(field.description);
    }
    EXPECT_EQ(descriptions.size(), kFields.size()) << "no two alike";
}

TEST(FieldTable, LimitsAreIntegersAndNamesTheRestWithWidthsTheirKindAllows) {
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        EXPECT_EQ(field.group(), field.number <= 17 ? FieldGroup::Limits : FieldGroup::Names);
        EXPECT_EQ(field.kind == FieldKind::Name, field.group() == FieldGroup::Names);
        EXPECT_LE(field.writeWidth, field.readWidth);
        if (field.kind == FieldKind::Name) {
            EXPECT_LE(field.readWidth, 16);
        } else {
            const int width = field.kind == FieldKind::Int8 ? 1 : 4;
            EXPECT_EQ(field.readWidth, width);
            EXPECT_EQ(field.writeWidth, width);
        }
    }
}

TEST(FieldTable, OnlyFieldsOneTwoAndTwentySevenShareAnOffsetAcrossLayouts) {
    for (const Field& field : kFields) {
        const bool shared = field.number == 1 || field.number == 2 || field.number == 27;
        EXPECT_EQ(field.offset246000 == field.offset245000, shared) << field.number;
    }
}

TEST(FieldTable, FieldsNeverOverlapAndLieInsideBothBuilds) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
        for (const Field& field : kFields) {
            const std::uint32_t begin = field.offset(layout);
            const std::uint32_t end = begin + std::max(field.readWidth, field.writeWidth);
            EXPECT_LE(end, 0x245000u) << field.number; // the smaller build
            ranges.emplace_back(begin, end);
        }
        std::sort(ranges.begin(), ranges.end());
        for (std::size_t i = 1; i < ranges.size(); ++i)
            EXPECT_LE(ranges[i - 1].second, ranges[i].first);
    }
}

// Cross-checks the transcribed offsets: the pool limits and the radio names
// stand at regular steps in both builds.
TEST(FieldTable, PoolLimitsAndRadioNamesLieAtTheirRegularSpacing) {
    for (const Layout layout : {Layout::Size246000, Layout::Size245000}) {
        for (int n = 4; n <= 11; ++n) {
            const auto step = fieldByNumber(n).offset(layout) - fieldByNumber(n - 1).offset(layout);
            EXPECT_EQ(step, n == 7 ? 26u : 29u) << n;
        }
        const int radioOrder[] = {30, 31, 32, 33, 34, 35, 36, 37, 29};
        for (int i = 1; i < 9; ++i)
            EXPECT_EQ(fieldByNumber(radioOrder[i]).offset(layout) - fieldByNumber(radioOrder[i - 1]).offset(layout),
                      25u);
    }
}

TEST(FieldTable, DefaultTextsThatFillTheirSlotAreExactlyTheThreeKnownOnes) {
    std::set<int> filling;
    for (const Field& field : kFields)
        if (field.kind == FieldKind::Name && field.defaultText.size() >= field.writeWidth) filling.insert(field.number);
    EXPECT_EQ(filling, (std::set<int>{18, 24, 28}));
}

// Keys are what scripts and presets name fields by: they do not change
// (fields 1, 2 and 12 to 17 were "unknown1" to "unknown8" before their use
// in the game was known, and those keys still name them).
TEST(FieldTable, KeysAreTheseLowerCaseWordsOnceEach) {
    const std::vector<std::string_view> keys = {
        "cutscenes",    "extraobjects", "ptrnode",      "entryinfonode",  "peds",         "vehicles",    "buildings",
        "treadables",   "objects",      "dummys",       "audioscriptobj", "medictype",    "firemantype", "txdstore",
        "grenademodel", "molotovmodel", "missilemodel", "fonts.txd",      "hud.txd",      "menu.txd",    "txd.dir",
        "txd.img",      "carcols.dat",  "default.dat",  "gta3.dat",       "handling.cfg", "main.scm",    "weapon.dat",
        "head.wav",     "class.wav",    "kjah.wav",     "rise.wav",       "lips.wav",     "game.wav",    "msx.wav",
        "flash.wav",    "chat.wav",     "user.files"};
    ASSERT_EQ(keys.size(), kFields.size());
    for (const Field& field : kFields) {
        EXPECT_EQ(field.key, keys[static_cast<std::size_t>(field.number - 1)]);
        EXPECT_EQ(field.key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789."), std::string_view::npos);
        EXPECT_LE(field.key.size(), 14u) << "the nearest key is looked for among keys of up to 14 letters";
    }
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(FieldTable, FindsAFieldByItsKeyInAnyLetterCase) {
    EXPECT_EQ(fieldByKey("peds"), &fieldByNumber(5));
    EXPECT_EQ(fieldByKey("VEHICLES"), &fieldByNumber(6));
    EXPECT_EQ(fieldByKey("Main.Scm"), &fieldByNumber(27));
    for (const char* unknown : {"", "ped", "peds ", "5", "main scm", "mainXscm", "unknown9", "unknown0"})
        EXPECT_EQ(fieldByKey(unknown), nullptr) << unknown;
}

TEST(FieldTable, FindsFieldsOneTwoAndTwelveToSeventeenByTheirFormerKeysToo) {
    const std::pair<const char*, int> former[] = {{"unknown1", 1},  {"unknown2", 2},  {"UNKNOWN3", 12},
                                                  {"unknown4", 13}, {"Unknown5", 14}, {"unknown6", 15},
                                                  {"unknown7", 16}, {"unknown8", 17}};
    for (const auto& [key, number] : former)
        EXPECT_EQ(fieldByKey(key), &fieldByNumber(number)) << key;
}

TEST(FieldGroups, IncludeExactlyTheGroupsChosen) {
    const struct {
        FieldGroups groups;
        bool limits, names;
    } cases[] = {{{}, false, false},
                 {{true, false}, true, false},
                 {{false, true}, false, true},
                 {FieldGroups::both(), true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.groups.includes(FieldGroup::Limits), c.limits);
        EXPECT_EQ(c.groups.includes(FieldGroup::Names), c.names);
    }
}

} // namespace
} // namespace quelltide
