#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/errors.h"

namespace quelltide::ui {

// The stored description of a window and its controls, in a line format of
// our own (see main_window.form). Plain data: building the window is another job.

enum class ControlKind { Form, GroupBox, Button, Label, Edit, CheckBox, PageControl, TabSheet };

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A fixed colour, or the system's window text colour.
struct Color {
    bool windowText = false;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Color& a, const Color& b) {
        return a.windowText == b.windowText && a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

enum class Charset { Default, Cyrillic, Western };

struct Font {
    std::string face;
    int height = 0; // character height in pixels at 96 pixels per inch
    bool bold = false;
    bool underline = false;
    Color color;
    Charset charset = Charset::Default;

    friend bool operator==(const Font& a, const Font& b) {
        return a.face == b.face && a.height == b.height && a.bold == b.bold && a.underline == b.underline &&
               a.color == b.color && a.charset == b.charset;
    }
};

// What a control changes of the font it takes from its parent.
struct FontChange {
    std::optional<std::string> face;
    std::optional<int> height;
    std::optional<bool> bold;
    std::optional<bool> underline;
    std::optional<Color> color;
    std::optional<Charset> charset;
};

// What a click on a button runs.
enum class ButtonAction { None, Open, Save, Defaults, Info };

// The controls that the window's code needs by what they are for, each named once in the form.
enum class Role { None, SaveButton, PathLabel, SaveLimits, SaveNames };

struct ControlDescription {
    ControlKind kind = ControlKind::Form;
    std::string name;
    std::string parent;  // empty for the form
    Bounds bounds;       // within the parent; for the form only width and height (its client area)
    std::string caption; // UTF-8
    FontChange font;
    bool enabled = true;
    bool checked = false;                     // check boxes
    std::string activePage;                   // page controls: the page on show at start
    int field = 0;                            // edit boxes: the number of the field shown, 0 for none
    ButtonAction action = ButtonAction::None; // buttons
    std::string infoText;                     // Info buttons: the name of the text shown
    // Default buttons: the edit boxes filled, or none for those inside the button's parent.
    std::vector<std::string> fills;
    Role role = Role::None;
    int line = 0; // where it stands in the description
};

class FormDescription {
public:
    // In the order of the description: the form first, every parent before
    // its children, and the children of one parent in their tab order.
    std::vector<ControlDescription> controls;

    const ControlDescription& form() const { return controls.front(); }
    // Throws std::out_of_range for a name the description lacks.
    const ControlDescription& control(std::string_view name) const;
    // The pages of a page control, in their order.
    std::vector<const ControlDescription*> pagesOf(std::string_view pageControl) const;
    // The control's font with everything it leaves out taken from its parents.
    Font fontOf(const ControlDescription& control) const;
    // The control with this role; throws std::out_of_range when none has it.
    const ControlDescription& withRole(Role role) const;
    // The edit boxes inside a control, at any depth, in the order of the description.
    std::vector<const ControlDescription*> editsInside(std::string_view container) const;
    // The edit boxes that a Default button fills: those it names, or those inside its parent.
    std::vector<const ControlDescription*> editsFilledBy(const ControlDescription& button) const;
};

// A description that cannot be read, with the line it stops at.
class FormError : public Error {
public:
    FormError(int line, const std::string& message)
        : Error("Form description, line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const noexcept { return line_; }

private:
    int line_;
};

FormDescription parseFormDescription(std::string_view text);

} // namespace quelltide::ui
