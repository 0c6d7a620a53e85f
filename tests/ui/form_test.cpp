// The main window as built: its controls, its start state, the Default and
// Info buttons and the keyboard.

#include <windows.h>

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/field_table.h"
#include "tests/ui/main_window.h"

namespace quelltide::testing {
namespace {

using ::testing::ElementsAreArray;

struct Placed {
    std::string name;
    std::string parent;
    RECT bounds; // left, top, width, height; a width of 0 for a label, which is sized to its text
    std::wstring caption;
};

// The group boxes of the Limits page that hold one limit with "Default" and "Info".
void addLimitBox(std::vector<Placed>& rows, int box, int left, int top, const std::wstring& caption, int edit,
                 int defaultButton) {
    const std::string group = "GroupBox" + std::to_string(box);
    rows.push_back({group, "TabSheet1", {left, top, 177, 45}, caption});
    rows.push_back({"Edit" + std::to_string(edit), group, {8, 16, 49, 21}, L""});
    rows.push_back({"Button" + std::to_string(defaultButton), group, {64, 16, 49, 21}, L"Default"});
    rows.push_back({"Button" + std::to_string(defaultButton + 1), group, {120, 16, 49, 21}, L"Info"});
}

// The group boxes of the Patchs page that hold one name with "Default".
void addNameBox(std::vector<Placed>& rows, int box, int left, int top, const std::wstring& caption, int edit,
                int defaultButton) {
    const std::string group = "GroupBox" + std::to_string(box);
    rows.push_back({group, "TabSheet2", {left, top, 177, 41}, caption});
    rows.push_back({"Edit" + std::to_string(edit), group, {8, 14, 105, 21}, L""});
    rows.push_back({"Button" + std::to_string(defaultButton), group, {120, 14, 49, 21}, L"Default"});
}

std::vector<Placed> expectedPlaces() {
    std::vector<Placed> rows = {
        {"GroupBox1", "Form1", {8, 8, 553, 41}, L""},
        {"Button1", "GroupBox1", {16, 8, 97, 25}, L"Open GTA3.EXE"},
        {"Label1", "GroupBox1", {120, 16, 0, 0}, L"<---- Жми сюды, не тормози, программа не будет ждать вечно..."},
        {"PageControl1", "Form1", {0, 56, 565, 313}, L""},
        {"GroupBox3", "Form1", {8, 376, 553, 49}, L""},
        {"Button2", "GroupBox3", {8, 8, 65, 25}, L"Save"},
        {"CheckBox1", "GroupBox3", {88, 8, 153, 17}, L"Save all main limits"},
        {"CheckBox2", "GroupBox3", {88, 24, 145, 17}, L"Save all patchs"},
        // Limits
        {"GroupBox4", "TabSheet1", {8, 8, 177, 45}, L" Unknown Limits "},
        {"Edit1", "GroupBox4", {8, 16, 49, 21}, L""},
        {"Edit2", "GroupBox4", {64, 16, 49, 21}, L""},
        {"Button5", "GroupBox4", {120, 16, 49, 21}, L"Default"},
        {"GroupBox13", "TabSheet1", {376, 8, 177, 157}, L" Adding Unknown Limits "},
        {"Button25", "TabSheet1", {376, 184, 177, 21}, L"Default all main limits"},
        {"GroupBox14", "TabSheet1", {376, 224, 177, 53}, L""},
        {"Label2", "GroupBox14", {10, 8, 0, 0}, L"GTA III KORRIDANE"},
        {"Label3", "GroupBox14", {60, 32, 0, 0}, L"version 1.0"},
        // Patchs
        {"GroupBox18", "TabSheet2", {8, 144, 177, 65}, L" TXD.IMG "},
        {"Edit21", "GroupBox18", {8, 14, 105, 21}, L""},
        {"Edit22", "GroupBox18", {8, 38, 105, 21}, L""},
        {"Button29", "GroupBox18", {120, 26, 49, 21}, L"Default"},
        {"Button30", "TabSheet2", {8, 216, 177, 21}, L"Default All Patchs"},
        {"GroupBox19", "TabSheet2", {8, 240, 177, 41}, L""},
        {"Label4", "GroupBox19", {24, 8, 0, 0}, L"GTA III SELVORIN"},
        {"Label5", "GroupBox19", {56, 24, 0, 0}, L"version 1.0"},
        {"GroupBox26", "TabSheet2", {376, 0, 177, 233}, L" RADIO PATCHS "},
        {"Button37", "GroupBox26", {120, 112, 49, 25}, L"Default"},
    };
    for (int row = 0; row < 3; ++row) {
        const int top = 16 + 56 * row;
        rows.push_back({"Edit" + std::to_string(12 + 2 * row), "GroupBox13", {8, top, 49, 21}, L""});
        rows.push_back({"Edit" + std::to_string(13 + 2 * row), "GroupBox13", {64, top, 49, 21}, L""});
        rows.push_back({"Button" + std::to_string(22 + row), "GroupBox13", {120, top, 49, 21}, L"Default"});
    }
    for (int field = 29; field <= 37; ++field)
        rows.push_back({"Edit" + std::to_string(field), "GroupBox26", {8, 16 + 24 * (field - 29), 105, 21}, L""});
    addLimitBox(rows, 2, 8, 64, L" PtrNode Limit ", 3, 3);
    addLimitBox(rows, 5, 8, 120, L" EntryInfoNode Limit ", 4, 6);
    addLimitBox(rows, 6, 8, 176, L" Peds Limit ", 5, 8);
    addLimitBox(rows, 7, 8, 232, L" Vehicles Limit ", 6, 10);
    addLimitBox(rows, 8, 192, 8, L" Buildings Limit ", 7, 12);
    addLimitBox(rows, 9, 192, 64, L" Treatables Limit ", 8, 14);
    addLimitBox(rows, 10, 192, 120, L" Objects Limit ", 9, 16);
    addLimitBox(rows, 11, 192, 176, L" Dummys Limit ", 10, 18);
    addLimitBox(rows, 12, 192, 232, L" AudioScriptObj Limit ", 11, 20);
    addNameBox(rows, 15, 8, 0, L" FONTS.TXD ", 18, 26);
    addNameBox(rows, 16, 8, 48, L" HUD.TXD ", 19, 27);
    addNameBox(rows, 17, 8, 96, L" MENU.TXD ", 20, 28);
    addNameBox(rows, 20, 192, 0, L" CARCOLS.DAT ", 23, 31);
    addNameBox(rows, 21, 192, 48, L" DEFAULT.DAT ", 24, 32);
    addNameBox(rows, 22, 192, 96, L" GTA3.DAT ", 25, 33);
    addNameBox(rows, 23, 192, 144, L" HANDLING.CFG ", 26, 34);
    addNameBox(rows, 24, 192, 192, L" MAIN.SCM ", 27, 35);
    addNameBox(rows, 25, 192, 240, L" WEAPON.DAT ", 28, 36);
    addNameBox(rows, 27, 376, 240, L" GTA3 USER FILES ", 38, 38);
    return rows;
}

RECT placeInParent(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "x" +
           std::to_string(r.bottom);
}

TEST_F(MainWindow, EveryControlHasItsCaptionPlaceAndSize) {
    const auto rows = expectedPlaces();
    EXPECT_EQ(rows.size(), 38u + 38u + 27u + 5u + 3u)
        << "every edit, button, group box and label, the tabs and check boxes";
    for (const Placed& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND window = control(row.name);
        EXPECT_EQ(GetParent(window), control(row.parent));
        RECT place = placeInParent(window);
        if (row.bounds.right == 0) place.right = place.bottom = 0;
        EXPECT_EQ(describe(place), describe(row.bounds));
        EXPECT_EQ(textOf(window), row.caption);
    }
}

TEST_F(MainWindow, HasThreeTabsAndSizesLabelsToTheirText) {
    const HWND tabs = control("PageControl1");
    ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    const wchar_t* captions[] = {L"Limits", L"Patchs", L"Buffers"};
    for (int i = 0; i < 3; ++i) {
        wchar_t caption[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 32;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(caption, captions[i]);
    }
    // The pages lie over the tab control's display area, the Buffers page empty.
    EXPECT_EQ(GetWindow(control("TabSheet3"), GW_CHILD), nullptr);
    for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
        SCOPED_TRACE(label);
        const RECT place = placeInParent(control(label));
        EXPECT_GT(place.right, 40);
        EXPECT_GE(place.bottom, 11);
        EXPECT_LE(place.bottom, 20);
    }
}

struct FontRow {
    std::string name;
    std::wstring face;
    int height;
    bool bold;
    bool underline;
    BYTE charset;
    COLORREF color;
};

TEST_F(MainWindow, ControlsCarryTheirFontsAndColours) {
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF navy = RGB(0, 0, 128), black = RGB(0, 0, 0), red = RGB(255, 0, 0);
    const FontRow rows[] = {
        {"Button1", L"Verdana", 11, false, false, DEFAULT_CHARSET, windowText},
        {"Label1", L"Tahoma", 11, false, false, DEFAULT_CHARSET, red},
        {"Button2", L"Verdana", 19, true, false, RUSSIAN_CHARSET, red},
        {"CheckBox1", L"Verdana", 11, true, false, RUSSIAN_CHARSET, windowText},
        {"CheckBox2", L"Verdana", 11, true, false, RUSSIAN_CHARSET, windowText},
        {"PageControl1", L"Tahoma", 11, false, false, DEFAULT_CHARSET, black},
        {"GroupBox2", L"Tahoma", 13, false, false, DEFAULT_CHARSET, navy},
        {"Edit3", L"Tahoma", 11, false, false, DEFAULT_CHARSET, navy},
        {"Button3", L"Tahoma", 13, false, false, DEFAULT_CHARSET, navy},
        {"Button25", L"Verdana", 11, false, false, DEFAULT_CHARSET, red},
        {"Label2", L"Tahoma", 13, true, true, ANSI_CHARSET, RGB(128, 128, 128)},
        {"Label3", L"Calibri", 11, true, false, ANSI_CHARSET, RGB(0, 128, 0)},
        {"Label4", L"Tahoma", 11, true, false, DEFAULT_CHARSET, navy},
        {"GroupBox15", L"Tahoma", 11, true, false, DEFAULT_CHARSET, navy},
        {"Edit18", L"Tahoma", 11, false, false, DEFAULT_CHARSET, windowText},
        {"Edit20", L"Tahoma", 11, false, false, DEFAULT_CHARSET, black},
        {"Button30", L"Tahoma", 11, false, false, DEFAULT_CHARSET, black},
    };
    const HDC dc = GetDC(form.hwnd());
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        HWND window = control(row.name);
        // A group box draws its frame and caption with a button of the group box kind inside it.
        if (row.name.rfind("GroupBox", 0) == 0)
            window = findDescendant(
                window, [](HWND child) { return (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX; });
        ASSERT_NE(window, nullptr);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, row.face.c_str());
        EXPECT_EQ(font.lfHeight, -row.height);
        EXPECT_EQ(font.lfWeight, row.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(font.lfUnderline != 0, row.underline);
        EXPECT_EQ(font.lfCharSet, row.charset);
        const UINT request = classOf(window) == L"Edit" ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
        SendMessageW(form.hwnd(), request, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
        EXPECT_EQ(GetTextColor(dc), row.color);
    }
    ReleaseDC(form.hwnd(), dc);
}

TEST_F(MainWindow, StartsEmptyOnThePatchsPageWithTheFocusOnOpen) {
    EXPECT_THAT(fieldTexts(), ElementsAreArray(std::vector<std::wstring>(38)));
    EXPECT_FALSE(IsWindowEnabled(control("Button2")));
    EXPECT_TRUE(checked("CheckBox1"));
    EXPECT_FALSE(checked("CheckBox2"));
    EXPECT_EQ(SendMessageW(control("PageControl1"), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(IsWindowVisible(control("TabSheet1")));
    EXPECT_TRUE(IsWindowVisible(control("TabSheet2")));
    EXPECT_FALSE(IsWindowVisible(control("TabSheet3")));
    EXPECT_EQ(focusName(), "Button1");
    for (int field = 1; field <= 38; ++field)
        EXPECT_FALSE(GetWindowLongW(control("Edit" + std::to_string(field)), GWL_STYLE) & ES_READONLY);
}

TEST_F(MainWindow, IsAFixedToolWindowCentredOnTheDesktop) {
    EXPECT_EQ(textOf(form.hwnd()), L"GTA III Quelltide by Brannoch, VELMORA TEAM");
    RECT client{};
    GetClientRect(form.hwnd(), &client);
    EXPECT_EQ(client.right, 566);
    EXPECT_EQ(client.bottom, 432);

    const LONG style = GetWindowLongW(form.hwnd(), GWL_STYLE);
    EXPECT_TRUE(GetWindowLongW(form.hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    RECT outer{};
    GetWindowRect(form.hwnd(), &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2);
}

TEST_F(MainWindow, ChoosingATabShowsItsPage) {
    SendMessageW(control("PageControl1"), TCM_SETCURFOCUS, 0, 0);
    EXPECT_TRUE(IsWindowVisible(control("TabSheet1")));
    EXPECT_FALSE(IsWindowVisible(control("TabSheet2")));
    SendMessageW(control("PageControl1"), TCM_SETCURFOCUS, 2, 0);
    EXPECT_TRUE(IsWindowVisible(control("TabSheet3")));
    EXPECT_FALSE(IsWindowVisible(control("TabSheet1")));
}

// --- Default and Info -------------------------------------------------------

struct DefaultRow {
    int button;
    int first;
    int last;
};

TEST_F(MainWindow, EachDefaultButtonSetsExactlyItsFieldsAndEnablesNothing) {
    const DefaultRow rows[] = {
        {5, 1, 2},    {3, 3, 3},    {6, 4, 4},    {8, 5, 5},    {10, 6, 6},   {12, 7, 7},   {14, 8, 8},
        {16, 9, 9},   {18, 10, 10}, {20, 11, 11}, {22, 12, 13}, {23, 14, 15}, {24, 16, 17}, {25, 1, 17},
        {26, 18, 18}, {27, 19, 19}, {28, 20, 20}, {29, 21, 22}, {31, 23, 23}, {32, 24, 24}, {33, 25, 25},
        {34, 26, 26}, {35, 27, 27}, {36, 28, 28}, {37, 29, 37}, {38, 38, 38}, {30, 18, 38},
    };
    for (const DefaultRow& row : rows) {
        SCOPED_TRACE("Button" + std::to_string(row.button));
        std::vector<std::wstring> expected;
        for (int field = 1; field <= 38; ++field) {
            setText("Edit" + std::to_string(field), L"typed");
            const bool set = field >= row.first && field <= row.last;
            expected.push_back(set ? ui::widen(fieldByNumber(field).defaultText) : L"typed");
        }
        const auto boxes = clickAnswering("Button" + std::to_string(row.button), {});
        EXPECT_TRUE(boxes.empty());
        EXPECT_THAT(fieldTexts(), ElementsAreArray(expected));
        EXPECT_FALSE(IsWindowEnabled(control("Button2")));
    }
}

TEST_F(MainWindow, DefaultsOfBothPagesFillEveryBoxBeforeAnyOpen) {
    click("Button25");
    click("Button30");
    std::vector<std::wstring> expected;
    for (const Field& field : kFields)
        expected.push_back(ui::widen(field.defaultText));
    EXPECT_THAT(fieldTexts(), ElementsAreArray(expected));
    EXPECT_FALSE(IsWindowEnabled(control("Button2")));
    EXPECT_TRUE(checked("CheckBox1"));
    EXPECT_FALSE(checked("CheckBox2"));
}

struct InfoRow {
    int button;
    std::wstring firstLine;
    std::wstring lastLine;
};

TEST_F(MainWindow, InfoButtonsDescribeTheirLimitInTheMessageBox) {
    const InfoRow rows[] = {
        {4, L"PtrNode - 4 byte", L"коллизий на игровой карте"},
        {7, L"EntryInfoNode - 4 byte", L"загружаемых скриптами"},
        {9, L"Peds - 4 byte", L"Максимальное количество педов, загружаемых скриптами"},
        {11, L"Vehicles - 1 byte", L"Максимальное количество авто, загружаемых скриптам"},
        {13, L"Buildings - 4 byte", L"не прописанных в object.dat"},
        {15, L"Treatables - 4 byte", L"имещих прикреплённые пути в секции PATH"},
        {17, L"Objects - 4 byte", L"загружаемых скриптами"},
        {19, L"Dummys - 4 byte", L"прописанных в object.dat"},
        {21, L"AudioScriptObj - 4 byte", L"Максимальное количество звуков, загружаемых скриптами"},
    };
    for (const InfoRow& row : rows) {
        SCOPED_TRACE("Button" + std::to_string(row.button));
        const auto boxes = clickAnswering("Button" + std::to_string(row.button), {Answer::ok()});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"GTA III Quelltide");
        EXPECT_FALSE(boxes[0].hasIcon);
        const std::wstring& text = boxes[0].text;
        EXPECT_EQ(text.substr(0, row.firstLine.size() + 2), row.firstLine + L"\r\n");
        EXPECT_EQ(text.substr(text.size() - row.lastLine.size() - 2), L"\r\n" + row.lastLine);
        EXPECT_NE(text.find(L"\r\n \r\n"), std::wstring::npos) << "a line of one space before the Russian part";
    }
    EXPECT_THAT(fieldTexts(), ElementsAreArray(std::vector<std::wstring>(38)));
}

TEST_F(MainWindow, DummysInfoNames450WhileItsDefaultSets2802) {
    const auto boxes = clickAnswering("Button19", {Answer::ok()});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Dummys - 4 byte\r\n"
                             L"Number of dynamic objects instances\r\n"
                             L"(IPL lines of objects defined in object.dat)\r\n"
                             L"Default = 450\r\n"
                             L" \r\n"
                             L"Максимальное количество строк в IPL,\r\n"
                             L"прописанных в object.dat");
    click("Button18");
    EXPECT_EQ(text("Edit10"), L"2802");

    const auto ptrNode = clickAnswering("Button4", {Answer::ok()});
    ASSERT_EQ(ptrNode.size(), 1u);
    EXPECT_EQ(ptrNode[0].text, L"PtrNode - 4 byte\r\n"
                               L"Maximum number of pointer nodes\r\n"
                               L"Default = 30 000\r\n"
                               L" \r\n"
                               L"Увеличивает допустимые объёмы\r\n"
                               L"коллизий на игровой карте");
}

// --- Keyboard ---------------------------------------------------------------

class Keyboard : public MainWindow {
protected:
    // The focus after each Tab (or Shift+Tab) from Button1, once round.
    std::vector<std::string> tabRound(bool backwards, std::size_t count) {
        SetFocus(control("Button1"));
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < count; ++i) {
            press(VK_TAB, backwards);
            visited.push_back(focusName());
        }
        return visited;
    }

    static std::vector<std::string> reversed(std::vector<std::string> order) {
        // Backwards from Button1: the same controls the other way round, then Button1.
        order.pop_back();
        std::reverse(order.begin(), order.end());
        order.push_back("Button1");
        return order;
    }

    const std::vector<std::string> patchsOrder = {
        "PageControl1", "Edit18",   "Button26", "Edit19",    "Button27",  "Edit20",  "Button28", "Edit21",
        "Edit22",       "Button29", "Button30", "Edit23",    "Button31",  "Edit24",  "Button32", "Edit25",
        "Button33",     "Edit26",   "Button34", "Edit27",    "Button35",  "Edit28",  "Button36", "Edit29",
        "Edit30",       "Edit31",   "Edit32",   "Edit33",    "Edit34",    "Edit35",  "Edit36",   "Edit37",
        "Button37",     "Edit38",   "Button38", "CheckBox1", "CheckBox2", "Button1",
    };
    const std::vector<std::string> limitsOrder = {
        "PageControl1", "Edit3",    "Button3",  "Button4",  "Edit1",    "Edit2",     "Button5",   "Edit4",   "Button6",
        "Button7",      "Edit5",    "Button8",  "Button9",  "Edit6",    "Button10",  "Button11",  "Edit7",   "Button12",
        "Button13",     "Edit8",    "Button14", "Button15", "Edit9",    "Button16",  "Button17",  "Edit10",  "Button18",
        "Button19",     "Edit11",   "Button20", "Button21", "Edit12",   "Edit13",    "Edit14",    "Edit15",  "Edit16",
        "Edit17",       "Button22", "Button23", "Button24", "Button25", "CheckBox1", "CheckBox2", "Button1",
    };
};

TEST_F(Keyboard, TabAndShiftTabFollowTheOrderOfThePatchsPage) {
    EXPECT_THAT(tabRound(false, patchsOrder.size()), ElementsAreArray(patchsOrder));
    EXPECT_THAT(tabRound(true, patchsOrder.size()), ElementsAreArray(reversed(patchsOrder)));
}

TEST_F(Keyboard, TabAndShiftTabFollowTheOrderOfTheLimitsPage) {
    SendMessageW(control("PageControl1"), TCM_SETCURFOCUS, 0, 0);
    EXPECT_THAT(tabRound(false, limitsOrder.size()), ElementsAreArray(limitsOrder));
    EXPECT_THAT(tabRound(true, limitsOrder.size()), ElementsAreArray(reversed(limitsOrder)));
}

TEST_F(Keyboard, SaveJoinsTheOrderOnceEnabled) {
    form.enableSave();
    auto order = patchsOrder;
    order.insert(order.end() - 3, "Button2");
    EXPECT_THAT(tabRound(false, order.size()), ElementsAreArray(order));
}

TEST_F(Keyboard, EnterAndSpaceClickTheFocusedButton) {
    SetFocus(control("Button26"));
    press(VK_RETURN);
    EXPECT_EQ(text("Edit18"), L"MODELS/FONTS.TXD");

    SetFocus(control("Button27"));
    press(VK_SPACE);
    EXPECT_EQ(text("Edit19"), L"MODELS/HUD.TXD");
}

TEST_F(Keyboard, EnterElsewhereAndEscapeStartNothing) {
    BoxAnswerer boxes(WindowOwner::thisThread(), {});
    for (const char* focus : {"Edit20", "CheckBox2", "Button28"}) {
        SCOPED_TRACE(focus);
        SetFocus(control(focus));
        if (std::string(focus) != "Button28") press(VK_RETURN);
        press(VK_ESCAPE);
        EXPECT_EQ(focusName(), focus);
    }
    EXPECT_THAT(fieldTexts(), ElementsAreArray(std::vector<std::wstring>(38)));
    EXPECT_FALSE(checked("CheckBox2"));
    EXPECT_TRUE(IsWindowVisible(form.hwnd()));
    EXPECT_TRUE(boxes.seen().empty());
}

} // namespace
} // namespace quelltide::testing
