// The main window as built: its controls, its start state, the Default and
// Info buttons and the keyboard.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/executable/field_table.h"
#include "tests/ui/shown_main_window.h"
#include "ui/button_bindings.h"

namespace quelltide::testing {
namespace {

using ::testing::ElementsAreArray;

// Where a window lies in the form's client area, and its size.
RECT placeInForm(HWND window, HWND form) {
    // The result carries width and height in right and bottom instead of the far edges. describe
    // and the label checks read it that way.
    RECT bounds{};
    GetWindowRect(window, &bounds);
    // A RECT is laid out as two POINTs, so a count of 2 moves both corners from screen to client
    // coordinates. With the client area starting at 100,50 on the screen, a corner at 116,58
    // becomes 16,8.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "x" +
           std::to_string(r.bottom);
}

bool isPage(const ui::ControlDescription& control) {
    return control.kind == ui::ControlKind::TabSheet;
}

// Checks the live windows against the description that the form hands out. The reference is bound
// while the fixture is constructed, after the base that holds form, so test bodies can use it at
// once.
class BuiltForm : public ShownMainWindow {
protected:
    const ui::FormDescription& description = form.description();

    // The place in the form that the description gives a control: its
    // bounds within its parent, a page lying where its tab control puts it.
    RECT describedPlace(const ui::ControlDescription& control) const {
        // The recursion ends here at the latest, at client origin 0,0. Below a page the offsets
        // add up: Edit17 at 64,128 in GroupBox13 at 376,8 gives 440,136 from the corner of
        // TabSheet1.
        if (control.kind == ui::ControlKind::Form) return {};
        // The live window's place ends the walk for a page, and the page's own described bounds go
        // unused. this-> is needed since the parameter hides the method of that name.
        if (isPage(control)) return placeInForm(this->control(control.name), form.hwnd());
        const RECT parent = describedPlace(description.control(control.parent));
        const ui::Bounds& b = control.bounds;
        return {parent.left + b.left, parent.top + b.top, b.width, b.height};
    }

    // The page a control lies on, or none for the controls of the form itself.
    const ui::ControlDescription* pageOf(const ui::ControlDescription& control) const {
        // Climbs the parent names from the control itself, so a page is its own answer. Edit17
        // goes over GroupBox13 to TabSheet1; Button1 goes over GroupBox1 to Form1, whose empty
        // parent name ends the loop without a page.
        for (const auto* c = &control; !c->parent.empty(); c = &description.control(c->parent))
            if (isPage(*c)) return c;
        return nullptr;
    }
};

TEST_F(BuiltForm, EveryControlStandsWhereItsDescriptionPutsIt) {
    // 115 controls in all. The loop below can't notice a control missing from the list, so a wrong
    // count ends the test here.
    ASSERT_EQ(description.controls.size(), 1u + 38 + 38 + 27 + 5 + 2 + 1 + 3);
    for (const auto& control : description.controls) {
        // The form is no child of itself, and a page would be compared with its own live place,
        // which could not differ.
        if (control.kind == ui::ControlKind::Form || isPage(control)) continue;
        SCOPED_TRACE(control.name);
        const HWND window = this->control(control.name);
        // On its page, shown and hidden with it.
        const auto* page = pageOf(control);
        // IsChild accepts a descendant at any depth, so a control inside a group box on the page
        // passes too.
        EXPECT_TRUE(IsChild(page ? this->control(page->name) : form.hwnd(), window));
        EXPECT_EQ(textOf(window), win32::toUtf16(control.caption));
        RECT place = placeInForm(window, form.hwnd());
        RECT expected = describedPlace(control);
        // A label is sized to its text.
        if (control.kind == ui::ControlKind::Label) place.right = place.bottom = expected.right = expected.bottom = 0;
        EXPECT_EQ(describe(place), describe(expected));
    }
}

// A few rows of the description exactly as designed, so that the description itself is pinned.
TEST_F(BuiltForm, KeyControlsHaveTheirDesignedPlacesAndCaptions) {
    const struct {
        std::string name;
        std::string parent;
        int left, top, width, height;
        std::string caption;
    } rows[] = {
        {"Button1", "GroupBox1", 16, 8, 97, 25, "Open GTA3.EXE"},
        {"Label1", "GroupBox1", 120, 16, 334, 13, "<---- Жми сюды, не тормози, программа не будет ждать вечно..."},
        {"PageControl1", "Form1", 0, 56, 565, 313, ""},
        {"Button2", "GroupBox3", 8, 8, 65, 25, "Save"},
        {"CheckBox2", "GroupBox3", 88, 24, 145, 17, "Save all patchs"},
        {"GroupBox13", "TabSheet1", 376, 8, 177, 157, " Adding Unknown Limits "},
        {"Edit17", "GroupBox13", 64, 128, 49, 21, ""},
        {"Button25", "TabSheet1", 376, 184, 177, 21, "Default all main limits"},
        {"Edit37", "GroupBox26", 8, 208, 105, 21, ""},
        {"Button37", "GroupBox26", 120, 112, 49, 25, "Default"},
        {"Button30", "TabSheet2", 8, 216, 177, 21, "Default All Patchs"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ui::ControlDescription& control = description.control(row.name);
        EXPECT_EQ(control.parent, row.parent);
        const ui::Bounds& b = control.bounds;
        EXPECT_EQ(std::vector<int>({b.left, b.top, b.width, b.height}),
                  std::vector<int>({row.left, row.top, row.width, row.height}));
        EXPECT_EQ(control.caption, row.caption);
    }
    EXPECT_EQ(description.form().bounds.width, 566);
    EXPECT_EQ(description.form().bounds.height, 432);
}

TEST_F(BuiltForm, HasThreeTabsAndSizesLabelsToTheirText) {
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
    // Label sizes follow the rendered text, so ranges are tested: wider than 40, and 11 to 20
    // high. In placeInForm's result right is the width and bottom the height.
    for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
        SCOPED_TRACE(label);
        const RECT place = placeInForm(control(label), form.hwnd());
        EXPECT_GT(place.right, 40);
        EXPECT_GE(place.bottom, 11);
        EXPECT_LE(place.bottom, 20);
    }
}

// How a control should look. height is a positive character height in pixels, which the test
// negates for lfHeight; color is the text colour the form sets when asked for the control's
// colours.
struct FontRow {
    std::string name;
    std::wstring face;
    int height;
    bool bold;
    bool underline;
    BYTE charset;
    COLORREF color;
};

TEST_F(ShownMainWindow, ControlsCarryTheirFontsAndColours) {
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
        const HWND window = control(row.name);
        // A group box is the button of the group box kind that draws its frame and caption.
        if (row.name.rfind("GroupBox", 0) == 0) {
            EXPECT_EQ(classOf(window), L"Button");
            // The group box kind is a value within the type bits, not a flag of its own, so the
            // style is masked before comparing.
            EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
        }
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, row.face.c_str());
        // A negative lfHeight asks for the character height, a positive one for the cell height
        // with its internal leading, so 11 is expected as -11.
        EXPECT_EQ(font.lfHeight, -row.height);
        EXPECT_EQ(font.lfWeight, row.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(font.lfUnderline != 0, row.underline);
        EXPECT_EQ(font.lfCharSet, row.charset);
        // Edit boxes are asked about with their own message, the other kinds here, buttons and
        // check boxes included, with the one for static controls.
        const UINT request = classOf(window) == L"Edit" ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
        // Nothing is painted. The message goes straight to the form, whichever window is the
        // control's parent, and the form answers by setting the text colour on the DC, which is
        // then read back.
        SendMessageW(form.hwnd(), request, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
        EXPECT_EQ(GetTextColor(dc), row.color);
    }
    ReleaseDC(form.hwnd(), dc);
}

TEST_F(ShownMainWindow, StartsEmptyOnThePatchsPageWithTheFocusOnOpen) {
    EXPECT_THAT(fieldTexts(), ElementsAreArray(std::vector<std::wstring>(38)));
    EXPECT_FALSE(IsWindowEnabled(control("Button2")));
    EXPECT_TRUE(checked("CheckBox1"));
    EXPECT_FALSE(checked("CheckBox2"));
    // Tabs count from 0, so 1 is Patchs, the second caption, and TabSheet2 is the one visible
    // page.
    EXPECT_EQ(SendMessageW(control("PageControl1"), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(IsWindowVisible(control("TabSheet1")));
    EXPECT_TRUE(IsWindowVisible(control("TabSheet2")));
    EXPECT_FALSE(IsWindowVisible(control("TabSheet3")));
    EXPECT_EQ(focusName(), "Button1");
    for (int field = 1; field <= 38; ++field)
        EXPECT_FALSE(GetWindowLongW(fieldBox(field), GWL_STYLE) & ES_READONLY);
}

TEST_F(ShownMainWindow, IsAFixedToolWindowCentredOnTheDesktop) {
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
    // Centred over the whole virtual screen, frame included, with the half rounded down: on a
    // desktop 1920 wide, a window 572 wide starts at 674.
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2);
}

TEST_F(ShownMainWindow, TheTaskbarEntryIsItsApplicationWindowsCaptionedWithTheApplicationTitle) {
    // The main window is owned by a second window that stands for the application. The assertion
    // guards the calls below, which need a real handle.
    const HWND application = GetWindow(form.hwnd(), GW_OWNER);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(textOf(application), L"GTA III Quelltide");
    // What gets a taskbar entry: a shown window that nobody owns and that is no tool window.
    EXPECT_TRUE(IsWindowVisible(application));
    EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
    // WS_EX_APPWINDOW would force an entry by style; here it must come from being visible and
    // unowned.
    EXPECT_FALSE(GetWindowLongW(application, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
    EXPECT_NE(GetClassLongPtrW(application, GCLP_HICON), 0) << "the entry's icon";
    RECT bounds{};
    GetWindowRect(application, &bounds);
    EXPECT_TRUE(IsRectEmpty(&bounds)) << "nothing of it on the screen";
    // The main window, owned and a tool window, has none of its own.
    EXPECT_FALSE(GetWindowLongW(form.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(ShownMainWindow, ChoosingTheTaskbarEntryGivesTheMainWindowBackWithItsFocus) {
    SetFocus(control("Edit20"));
    // Activating the owner stands for a click on the taskbar entry. pump then handles what waits
    // in the message queue before the result is checked.
    SetActiveWindow(GetWindow(form.hwnd(), GW_OWNER));
    pump();
    EXPECT_EQ(GetActiveWindow(), form.hwnd());
    EXPECT_EQ(focusName(), "Edit20");
}

TEST_F(ShownMainWindow, ChoosingATabShowsItsPage) {
    // TCM_SETCURFOCUS makes the tab control notify its parent of the change, as a click does;
    // TCM_SETCURSEL would send no such notification.
    SendMessageW(control("PageControl1"), TCM_SETCURFOCUS, 0, 0);
    EXPECT_TRUE(IsWindowVisible(control("TabSheet1")));
    EXPECT_FALSE(IsWindowVisible(control("TabSheet2")));
    SendMessageW(control("PageControl1"), TCM_SETCURFOCUS, 2, 0);
    EXPECT_TRUE(IsWindowVisible(control("TabSheet3")));
    EXPECT_FALSE(IsWindowVisible(control("TabSheet1")));
}

// --- Default and Info -------------------------------------------------------

TEST_F(BuiltForm, EachDefaultButtonFillsTheBoxesTheFormBindsItToAndEnablesNothing) {
    // Counted so that the test can't pass by finding no Default button at all.
    int defaultButtons = 0;
    for (const auto& button : description.controls) {
        if (button.action != ui::ButtonAction::Defaults) continue;
        ++defaultButtons;
        SCOPED_TRACE(button.name);
        const std::vector<int> fields = ui::bindingOf(description, button).fields;
        std::vector<std::wstring> expected;
        for (int field = 1; field <= 38; ++field) {
            // The marker goes into all boxes anew for each button, wiping out the defaults left by
            // the one before. A box outside the button's binding must still hold it after the
            // click.
            setFieldBoxText(field, L"typed");
            const bool set = std::count(fields.begin(), fields.end(), field) > 0;
            expected.push_back(set ? win32::toUtf16(fieldByNumber(field).defaultText) : L"typed");
        }
        const auto boxes = clickAnswering(button.name, {});
        EXPECT_TRUE(boxes.empty());
        EXPECT_THAT(fieldTexts(), ElementsAreArray(expected));
        EXPECT_FALSE(IsWindowEnabled(control("Button2")));
    }
    EXPECT_EQ(defaultButtons, 27);
}

TEST_F(ShownMainWindow, DefaultsOfBothPagesFillEveryBoxBeforeAnyOpen) {
    // Button25 sits on the Limits page, hidden at this point, and Button30 on the Patchs page.
    // Between them they cover all 38 boxes.
    click("Button25");
    click("Button30");
    std::vector<std::wstring> expected;
    // The texts are compared by position, so kFields must list the fields in the order in which
    // fieldTexts reads the boxes.
    for (const Field& field : kFields)
        expected.push_back(win32::toUtf16(field.defaultText));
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

TEST_F(ShownMainWindow, InfoButtonsDescribeTheirLimitInTheMessageBox) {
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
        // The 2 takes in the line break, which shows that the line ends there. For "Peds - 4
        // byte", 13 characters, the first 15 are compared.
        EXPECT_EQ(text.substr(0, row.firstLine.size() + 2), row.firstLine + L"\r\n");
        // Counts back over the line and the break before it. The text must be at least that long:
        // with a shorter one the unsigned subtraction would wrap and substr would throw.
        EXPECT_EQ(text.substr(text.size() - row.lastLine.size() - 2), L"\r\n" + row.lastLine);
        EXPECT_NE(text.find(L"\r\n \r\n"), std::wstring::npos) << "a line of one space before the Russian part";
    }
    EXPECT_THAT(fieldTexts(), ElementsAreArray(std::vector<std::wstring>(38)));
}

TEST_F(ShownMainWindow, DummysInfoNames450WhileItsDefaultSets2802) {
    // The number in the text and the value that Button18 sets differ, and both are pinned here.
    // Bringing one in line with the other fails this test.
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

class Keyboard : public ShownMainWindow {
protected:
    // The focus after each Tab (or Shift+Tab) from Button1, once round.
    std::vector<std::string> tabRound(bool backwards, std::size_t count) {
        // Setting the focus first makes the round independent of what ran before. Button1 is not
        // recorded at the start, so it comes last when count is the length of the round.
        SetFocus(control("Button1"));
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < count; ++i) {
            press(VK_TAB, backwards);
            visited.push_back(focusName());
        }
        return visited;
    }

    // Needs a list that ends with Button1. {Edit18, Edit19, Button1} loses its last name, turns
    // into {Edit19, Edit18} and gets Button1 back at the end. The list is passed by value, so the
    // caller's own stays as it was.
    static std::vector<std::string> reversed(std::vector<std::string> order) {
        // Backwards from Button1: the same controls the other way round, then Button1.
        order.pop_back();
        std::reverse(order.begin(), order.end());
        order.push_back("Button1");
        return order;
    }

    // The stops while the Patchs page is shown: the tab control, the page's controls, then the
    // check boxes and Button1. Button2 is absent because Tab passes over a disabled window.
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
    // The page must be changed before the round, as Tab passes over controls on a hidden page.
    // tabRound then puts the focus back on Button1.
    SendMessageW(control("PageControl1"), TCM_SETCURFOCUS, 0, 0);
    EXPECT_THAT(tabRound(false, limitsOrder.size()), ElementsAreArray(limitsOrder));
    EXPECT_THAT(tabRound(true, limitsOrder.size()), ElementsAreArray(reversed(limitsOrder)));
}

TEST_F(Keyboard, SaveJoinsTheOrderOnceEnabled) {
    form.openFinished();
    auto order = patchsOrder;
    // Three from the end is the place of CheckBox1, so Button2 goes between Button38 and
    // CheckBox1. The round grows by one, which order.size() below takes into account.
    order.insert(order.end() - 3, "Button2");
    EXPECT_THAT(tabRound(false, order.size()), ElementsAreArray(order));
}

TEST_F(Keyboard, EnterAndSpaceClickTheFocusedButton) {
    // Button26 fills Edit18 and Button27 fills Edit19, so the texts show that the key clicked the
    // button holding the focus.
    SetFocus(control("Button26"));
    press(VK_RETURN);
    EXPECT_EQ(text("Edit18"), L"MODELS/FONTS.TXD");

    SetFocus(control("Button27"));
    press(VK_SPACE);
    EXPECT_EQ(text("Edit19"), L"MODELS/HUD.TXD");
}

TEST_F(Keyboard, EnterElsewhereAndEscapeStartNothing) {
    // Set up before the first key and given no answers, it records a box opening on this thread,
    // so the last check can tell that none did.
    BoxAnswerer boxes(WindowOwner::thisThread(), {});
    for (const char* focus : {"Edit20", "CheckBox2", "Button28"}) {
        SCOPED_TRACE(focus);
        SetFocus(control(focus));
        // Enter is left out for Button28, because there it would click the focused button. Escape
        // is tried on all three.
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
