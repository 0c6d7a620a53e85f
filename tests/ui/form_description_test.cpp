/*
 * Checks the reader of form descriptions on short texts written into the tests: what a good text
 * gives, how a control's font follows from its parents, how controls are found by role or by the
 * button that fills them, and how a bad text is refused. Two tests share kSample and repeat its
 * names, order and line numbers in their expected values, so a change to that text has to be
 * carried over to them. Refusals go through expectFormError, which checks both the line and the
 * message.
 */
#include "ui/form_description.h"

#include <gtest/gtest.h>

#include "tests/ui/expect_form_error.h"

namespace quelltide::ui {
namespace {

constexpr std::string_view kSample = R"(# a comment
Form     Main   client=200,100 caption="A \"quoted\" \\ title" font="MS Sans Serif" size=11 color=windowtext

GroupBox Box    in Main bounds=8,8,120,40 caption=" Box " size=13 color=navy style=bold
  Edit   Field  in Box  bounds=4,16,50,21 style=regular
  Button Go     in Box  bounds=60,16,50,21 caption="Жми" font=Verdana charset=cyrillic enabled=false
PageControl Tabs in Main bounds=0,50,200,50 active=Second
TabSheet First  in Tabs caption="One"
TabSheet Second in Tabs caption="Two"
Label    Note   in Second bounds=1,2,3,4 caption="# not a comment" style=bold+underline color=gray charset=western
CheckBox Check  in Main bounds=0,0,10,10 checked=true
)";

TEST(FormDescription, ReadsControlsInOrderWithTheirProperties) {
    const FormDescription form = parseFormDescription(kSample);
    // The form itself is the first of the controls, so the nine are Main and the eight inside it.
    ASSERT_EQ(form.controls.size(), 9u);
    std::vector<std::string> order;
    for (const auto& control : form.controls)
        order.push_back(control.name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"Main", "Box", "Field", "Go", "Tabs", "First", "Second", "Note", "Check"}));

    EXPECT_EQ(form.form().caption, "A \"quoted\" \\ title");
    // client= gives only a width and a height, and they land in the same bounds that other
    // controls fill with four numbers.
    EXPECT_EQ(form.form().bounds.width, 200);
    EXPECT_EQ(form.form().bounds.height, 100);
    const ControlDescription& go = form.control("Go");
    EXPECT_EQ(go.kind, ControlKind::Button);
    EXPECT_EQ(go.parent, "Box");
    EXPECT_EQ(go.caption, "Жми");
    EXPECT_FALSE(go.enabled);
    // The four numbers of bounds= are left, top, width and height, so 60,16,50,21 ends at 110
    // across and 37 down.
    EXPECT_EQ(go.bounds.left, 60);
    EXPECT_EQ(go.bounds.top, 16);
    EXPECT_EQ(go.bounds.width, 50);
    EXPECT_EQ(go.bounds.height, 21);
    EXPECT_EQ(go.line, 6);
    EXPECT_EQ(form.control("Note").caption, "# not a comment");
    EXPECT_EQ(form.control("Tabs").activePage, "Second");
    const auto pages = form.pagesOf("Tabs");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->name, "First");
    EXPECT_EQ(pages[1]->name, "Second");
    EXPECT_TRUE(form.control("Check").checked);
    EXPECT_FALSE(form.control("Field").checked);
    // Asking for a name that is not there is the caller's mistake, so it throws out_of_range and
    // not the FormError of a bad text.
    EXPECT_THROW(form.control("Missing"), std::out_of_range);
}

TEST(FormDescription, AControlTakesItsParentsFontAndChangesWhatItNames) {
    const FormDescription form = parseFormDescription(kSample);
    // windowtext is a colour of the system, marked by the flag and without numbers of its own;
    // navy has the flag off and carries its red, green and blue.
    const Color windowText{true, 0, 0, 0};
    const Color navy{false, 0, 0, 128};
    // Check names no font property, so it shows the form's font unchanged.
    EXPECT_EQ(form.fontOf(form.control("Check")),
              (Font{"MS Sans Serif", 11, false, false, windowText, Charset::Default}));
    EXPECT_EQ(form.fontOf(form.control("Box")), (Font{"MS Sans Serif", 13, true, false, navy, Charset::Default}));
    // Field takes size 13 and navy from Box, but style=regular takes the bold away again. Go,
    // below, names no style and stays bold, changing only the font name and the charset.
    EXPECT_EQ(form.fontOf(form.control("Field")), (Font{"MS Sans Serif", 13, false, false, navy, Charset::Default}));
    EXPECT_EQ(form.fontOf(form.control("Go")), (Font{"Verdana", 13, true, false, navy, Charset::Cyrillic}));
    // The font name and size come down from Main through Tabs and Second, neither of which names
    // any. The style and the colour are Note's own.
    EXPECT_EQ(form.fontOf(form.control("Note")),
              (Font{"MS Sans Serif", 11, true, true, Color{false, 128, 128, 128}, Charset::Western}));
}

TEST(FormDescription, ReadsWhatEachControlIsFor) {
    // Reset and Row differ in one point only, the fills= of Row, and each shares its group box
    // with at least one edit box. That is what the checks of editsFilledBy at the end compare.
    const FormDescription form = parseFormDescription(R"(Form F client=10,10 font=X size=11 color=black
GroupBox Box   in F   bounds=0,0,5,5
Edit     One   in Box bounds=0,0,1,1 field=7
Button   Reset in Box bounds=0,0,1,1 action=defaults role=save-button
GroupBox Rows  in F   bounds=0,0,5,5
Edit     Two   in Rows bounds=0,0,1,1 field=8
Edit     Three in Rows bounds=0,0,1,1 field=9
Button   Row   in Rows bounds=0,0,1,1 action=defaults fills=Three
Button   About in F   bounds=0,0,1,1 action=info text=About
Label    Path  in F   bounds=0,0,1,1 role=path-label
)");
    EXPECT_EQ(form.control("One").field, 7);
    // 0 stands for no field, which leaves it free to be refused as a number in the text.
    EXPECT_EQ(form.control("Box").field, 0);
    EXPECT_EQ(form.control("Reset").action, ButtonAction::Defaults);
    EXPECT_EQ(form.control("About").action, ButtonAction::Info);
    EXPECT_EQ(form.control("About").infoText, "About");
    EXPECT_EQ(form.control("Path").action, ButtonAction::None);
    // Compares addresses, so withRole must return the control in the form and not a copy. The role
    // is independent of the action: Reset has the save button's role and still fills defaults.
    EXPECT_EQ(&form.withRole(Role::SaveButton), &form.control("Reset"));
    EXPECT_EQ(&form.withRole(Role::PathLabel), &form.control("Path"));
    EXPECT_THROW(form.withRole(Role::SaveNames), std::out_of_range);

    const auto names = [](const std::vector<const ControlDescription*>& controls) {
        std::vector<std::string> names;
        for (const auto* control : controls)
            names.push_back(control->name);
        return names;
    };
    // None of the three edit boxes lies directly in F, so the search has to go down into the group
    // boxes. The order is that of the text.
    EXPECT_EQ(names(form.editsInside("F")), (std::vector<std::string>{"One", "Two", "Three"}));
    // Without fills=, a Default button fills the edit boxes of its own parent, so Two and Three in
    // the other box stay out.
    EXPECT_EQ(names(form.editsFilledBy(form.control("Reset"))), std::vector<std::string>{"One"});
    // With fills=, only the named box is filled, although Two stands in the same group box.
    EXPECT_EQ(names(form.editsFilledBy(form.control("Row"))), std::vector<std::string>{"Three"});
}

// A text with one mistake and the refusal it must meet. The message leaves out the "Form
// description, line N: " that expectFormError puts in front.
struct BadForm {
    std::string text;
    // Counted from 1; 0 is for an empty text, which has no line to name.
    int line;
    std::string message;
};

TEST(FormDescription, RefusesWhatItCannotReadNamingTheLine) {
    const std::string form = "Form F client=10,10 font=X size=11 color=black\n";
    const BadForm cases[] = {
        {"", 0, "no form"},
        {"Button B bounds=1,1,1,1\n", 1, "the form must come first"},
        {"Form F client=10,10 font=X size=11\n", 1, "the form needs font=, size= and color="},
        {"Form F font=X size=11 color=black\n", 1, "the form needs client="},
        {form + "Window W in F bounds=1,1,1,1\n", 2, "unknown kind Window"},
        {form + "Button B bounds=1,1,1,1\n", 2, "expected in <parent>"},
        {form + "Button B in G bounds=1,1,1,1\n", 2, "unknown parent G"},
        {form + "Button B in F\n", 2, "needs bounds="},
        {form + "Button B in F bounds=1,1,1\n", 2, "expected 4 numbers separated by commas"},
        {form + "Button B in F bounds=1,1,-1,1\n", 2, "a negative size"},
        {form + "Button B in F bounds=1,x,1,1\n", 2, "not a number: x"},
        {form + "Button B in F bounds=1,1,1,1 colour=red\n", 2, "unknown property colour for B"},
        {form + "Button B in F bounds=1,1,1,1 color=pink\n", 2, "unknown colour pink"},
        {form + "Button B in F bounds=1,1,1,1 style=italic\n", 2, "unknown style italic"},
        {form + "Button B in F bounds=1,1,1,1 enabled=no\n", 2, "expected true or false, not no"},
        {form + "Button B in F bounds=1,1,1,1 checked=true\n", 2, "unknown property checked for B"},
        {form + "Button B in F bounds=1,1,1,1 caption=\"open\n", 2, "unterminated quoted text"},
        {form + "Button B in F bounds=1,1,1,1 caption=\"a\"b\n", 2, "text after the closing quote of caption"},
        {form + "Button B in F bounds=1,1,1,1 caption=\"\\n\"\n", 2, "unknown escape \\n"},
        {form + "Button B in F bounds=1,1,1,1\nButton B in F bounds=1,1,1,1\n", 3, "a second control named B"},
        {form + "Button B in F bounds=1,1,1,1\nEdit E in B bounds=1,1,1,1\n", 3, "B cannot hold E"},
        {form + "TabSheet T in F\n", 2, "F cannot hold T"},
        {form + "PageControl P in F bounds=1,1,1,1 active=Q\n", 2, "Q is no page of P"},
        {form + "Form G client=1,1 font=X size=1 color=black\n", 2, "a second form"},
        {form + "Edit E in F bounds=1,1,1,1 field=0\n", 2, "field numbers start at 1"},
        {form + "Button B in F bounds=1,1,1,1 field=1\n", 2, "unknown property field for B"},
        {form + "Edit E in F bounds=1,1,1,1 action=open\n", 2, "unknown property action for E"},
        {form + "Button B in F bounds=1,1,1,1 action=close\n", 2, "unknown action close"},
        {form + "Button B in F bounds=1,1,1,1 action=info\n", 2, "an Info button needs text="},
        {form + "Button B in F bounds=1,1,1,1 action=open text=X\n", 2, "text= belongs to an Info button"},
        {form + "Button B in F bounds=1,1,1,1 action=save fills=E\n", 2, "fills= belongs to a Default button"},
        {form + "Button B in F bounds=1,1,1,1 action=defaults fills=E,\n", 2, "expected names separated by commas"},
        {form + "Button B in F bounds=1,1,1,1 action=defaults fills=F\n", 2, "F is no edit box"},
        {form + "Label L in F bounds=1,1,1,1 role=owner\n", 2, "unknown role owner"},
        {form + "Edit E in F bounds=1,1,1,1 field=4\nEdit G in F bounds=1,1,1,1 field=4\n", 3,
         "a second edit box for field 4"},
        {form + "Label L in F bounds=1,1,1,1 role=path-label\nLabel M in F bounds=1,1,1,1 role=path-label\n", 3,
         "a second control with the role of L"},
    };
    for (const BadForm& bad : cases) {
        // All cases fail at the same place in the shared helper, so the text is what tells them
        // apart in the output.
        SCOPED_TRACE(bad.text);
        // The lambda puts off the parsing until expectFormError runs it inside its try block;
        // called directly, the error would end the test.
        expectFormError([&] { parseFormDescription(bad.text); }, bad.line, bad.message);
    }
}

} // namespace
} // namespace quelltide::ui
