/*
 * Turns the text of a form description into a checked list of controls and answers questions about
 * that list. The parser goes line by line: a line is split into words, the words become a control,
 * and its place under an earlier control is checked before it is appended. References that may
 * point further down, such as active pages and filled edit boxes, are checked after the last line.
 * The queries rely on what this establishes: the form comes first, names are unique and a parent
 * precedes its children, so climbing from parent to parent ends at the form.
 */
#include "ui/form_description.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace quelltide::ui {

namespace {

struct NamedKind {
    std::string_view name;
    ControlKind kind;
};

constexpr NamedKind kKinds[] = {
    {"Form", ControlKind::Form},
    {"GroupBox", ControlKind::GroupBox},
    {"Button", ControlKind::Button},
    {"Label", ControlKind::Label},
    {"Edit", ControlKind::Edit},
    {"CheckBox", ControlKind::CheckBox},
    {"PageControl", ControlKind::PageControl},
    {"TabSheet", ControlKind::TabSheet},
};

struct NamedColor {
    std::string_view name;
    Color color;
};

// A leading true asks for the system's window text colour, and the three numbers after it then go
// unused; the other rows give red, green and blue.
constexpr NamedColor kColors[] = {
    {"windowtext", {true, 0, 0, 0}}, {"black", {false, 0, 0, 0}},   {"navy", {false, 0, 0, 128}},
    {"red", {false, 255, 0, 0}},     {"green", {false, 0, 128, 0}}, {"gray", {false, 128, 128, 128}},
};

struct NamedCharset {
    std::string_view name;
    Charset charset;
};

constexpr NamedCharset kCharsets[] = {
    {"default", Charset::Default}, {"cyrillic", Charset::Cyrillic}, {"western", Charset::Western}};

struct NamedAction {
    std::string_view name;
    ButtonAction action;
};

constexpr NamedAction kActions[] = {{"open", ButtonAction::Open},
                                    {"save", ButtonAction::Save},
                                    {"defaults", ButtonAction::Defaults},
                                    {"info", ButtonAction::Info}};

struct NamedRole {
    std::string_view name;
    Role role;
};

// Read in both directions: the parser turns a word into a role, and withRole turns a role back
// into its word for the error text.
constexpr NamedRole kRoles[] = {
    {"save-button", Role::SaveButton},
    {"path-label", Role::PathLabel},
    {"save-limits", Role::SaveLimits},
    {"save-names", Role::SaveNames},
};

// One word of a line: a bare word, or key=value where the value may be quoted.
struct Word {
    std::string key;
    // Absent for a bare word, but present and empty for a key with nothing after its equals sign;
    // addControl needs the difference to recognise the kind, the name and the parent.
    std::optional<std::string> value;
};

// A carriage return counts as blank, so lines ending in CR LF parse like those ending in LF.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Consumes the line from left to right, with i on the first character not yet taken. For example,
// caption="a b" enabled=false gives two words, caption with the value a b and enabled with the
// value false.
std::vector<Word> splitLine(std::string_view line, int lineNumber) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size()) return words;
        Word word;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=')
            word.key += line[i++];
        if (i < line.size() && line[i] == '=') {
            ++i;
            std::string value;
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (true) {
                    if (i == line.size()) throw FormError(lineNumber, "unterminated quoted text");
                    char c = line[i++];
                    if (c == '"') break;
                    // A backslash must be followed by a quote or another backslash, which is then
                    // taken literally: "a\"b" yields a"b.
                    if (c == '\\') {
                        if (i == line.size()) throw FormError(lineNumber, "unterminated quoted text");
                        c = line[i++];
                        if (c != '"' && c != '\\') throw FormError(lineNumber, "unknown escape \\" + std::string(1, c));
                    }
                    value += c;
                }
                if (i < line.size() && !isBlank(line[i]))
                    throw FormError(lineNumber, "text after the closing quote of " + word.key);
            } else {
                // An unquoted value runs to the next blank, so further equals signs belong to it:
                // a=b=c has the value b=c.
                while (i < line.size() && !isBlank(line[i]))
                    value += line[i++];
            }
            word.value = std::move(value);
        }
        if (word.key.empty()) throw FormError(lineNumber, "a value without a key");
        words.push_back(std::move(word));
    }
}

template <class Table> auto lookUp(const Table& table, std::string_view name, int lineNumber, const char* what) {
    for (const auto& entry : table)
        if (entry.name == name) return entry;
    throw FormError(lineNumber, "unknown " + std::string(what) + " " + std::string(name));
}

int parseNumber(std::string_view text, int lineNumber) {
    int value = 0;
    // from_chars takes a minus sign but no plus sign or leading blank, and reports overflow as an
    // error. Comparing end with the end of the text also refuses trailing characters, as in 12px.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw FormError(lineNumber, "not a number: " + std::string(text));
    return value;
}

// In both uses the last two numbers are sizes: the width and height of bounds=, or the whole of
// client=. So 8,-4,50,21 passes with a top of -4, while 8,4,-50,21 is refused.
std::vector<int> parseNumbers(std::string_view text, std::size_t count, int lineNumber) {
    std::vector<int> numbers;
    while (true) {
        const auto comma = text.find(',');
        numbers.push_back(parseNumber(text.substr(0, comma), lineNumber));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (numbers.size() != count)
        throw FormError(lineNumber, "expected " + std::to_string(count) + " numbers separated by commas");
    // Stepping back two from the end is valid because the count was just checked and no caller
    // asks for fewer than two.
    if (std::any_of(numbers.end() - 2, numbers.end(), [](int n) { return n < 0; }))
        throw FormError(lineNumber, "a negative size");
    return numbers;
}

std::vector<std::string> parseNames(std::string_view text, int lineNumber) {
    std::vector<std::string> names;
    while (true) {
        const auto comma = text.find(',');
        names.emplace_back(text.substr(0, comma));
        if (names.back().empty()) throw FormError(lineNumber, "expected names separated by commas");
        if (comma == std::string_view::npos) return names;
        text.remove_prefix(comma + 1);
    }
}

bool parseFlag(std::string_view text, int lineNumber) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw FormError(lineNumber, "expected true or false, not " + std::string(text));
}

void parseStyle(std::string_view text, FontChange& font, int lineNumber) {
    // Both are set rather than left absent, so a style replaces the inherited one as a whole:
    // style=underline inside a bold group box is underlined but not bold.
    font.bold = false;
    font.underline = false;
    if (text == "regular") return;
    while (true) {
        const auto plus = text.find('+');
        const std::string_view part = text.substr(0, plus);
        if (part == "bold")
            font.bold = true;
        else if (part == "underline")
            font.underline = true;
        else
            throw FormError(lineNumber, "unknown style " + std::string(part));
        if (plus == std::string_view::npos) return;
        text.remove_prefix(plus + 1);
    }
}

// Ties tab pages and page controls to each other: a page fits nowhere else, and a page control
// takes nothing else. The kinds that reach the default branch, such as buttons and labels, have no
// children.
bool canHold(ControlKind parent, ControlKind child) {
    switch (parent) {
    case ControlKind::Form:
    case ControlKind::GroupBox: return child != ControlKind::Form && child != ControlKind::TabSheet;
    case ControlKind::TabSheet: return child != ControlKind::Form && child != ControlKind::TabSheet;
    case ControlKind::PageControl: return child == ControlKind::TabSheet;
    default: return false;
    }
}

class Parser {
public:
    FormDescription run(std::string_view text) {
        int lineNumber = 0;
        while (!text.empty()) {
            ++lineNumber;
            const auto end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            // The last line may lack a newline. The whole rest is then removed, since npos + 1
            // wraps to 0 and would consume nothing.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || line[first] == '#') continue;
            addControl(splitLine(line, lineNumber), lineNumber);
        }
        // A text that is empty or holds only comments ends here; past this point the first control
        // is the form.
        if (form_.controls.empty()) throw FormError(lineNumber, "no form");
        checkActivePages();
        checkBindings();
        return std::move(form_);
    }

private:
    FormDescription form_;

    // The pointer leads into form_.controls, so it holds only until the next control is appended.
    const ControlDescription* find(std::string_view name) const {
        for (const auto& control : form_.controls)
            if (control.name == name) return &control;
        return nullptr;
    }

    void addControl(const std::vector<Word>& words, int lineNumber) {
        if (words.size() < 2 || words[0].value || words[1].value)
            throw FormError(lineNumber, "expected a kind and a name");
        ControlDescription control;
        control.kind = lookUp(kKinds, words[0].key, lineNumber, "kind").kind;
        control.name = words[1].key;
        control.line = lineNumber;
        if (find(control.name)) throw FormError(lineNumber, "a second control named " + control.name);

        std::size_t next = 2;
        if (next < words.size() && words[next].key == "in" && !words[next].value) {
            if (next + 1 >= words.size() || words[next + 1].value)
                throw FormError(lineNumber, "expected a parent after in");
            control.parent = words[next + 1].key;
            next += 2;
        }
        // The control is not in the list yet, so naming itself or a later control as its parent is
        // refused as unknown. This keeps parent chains free of cycles and lets FormControls create
        // windows in list order, each parent before its children.
        checkPlace(control, lineNumber);

        bool hasBounds = false;
        for (; next < words.size(); ++next) {
            if (!words[next].value) throw FormError(lineNumber, "expected key=value, not " + words[next].key);
            // The |= keeps a true from an earlier property. A key given twice is accepted, and its
            // later value wins.
            hasBounds |= applyProperty(control, words[next].key, *words[next].value, lineNumber);
        }
        // A tab page gets its place from its page control's display area, so it needs no bounds,
        // and applyProperty refuses them.
        const bool needsBounds = control.kind != ControlKind::TabSheet;
        if (needsBounds && !hasBounds)
            throw FormError(lineNumber, control.kind == ControlKind::Form ? "the form needs client=" : "needs bounds=");
        if (control.kind == ControlKind::Form) checkCompleteFont(control.font, lineNumber);
        checkAction(control, lineNumber);
        form_.controls.push_back(std::move(control));
    }

    void checkPlace(const ControlDescription& control, int lineNumber) const {
        if (control.kind == ControlKind::Form) {
            if (!form_.controls.empty()) throw FormError(lineNumber, "a second form");
            if (!control.parent.empty()) throw FormError(lineNumber, "the form has no parent");
            return;
        }
        if (form_.controls.empty()) throw FormError(lineNumber, "the form must come first");
        if (control.parent.empty()) throw FormError(lineNumber, "expected in <parent>");
        const ControlDescription* parent = find(control.parent);
        if (!parent) throw FormError(lineNumber, "unknown parent " + control.parent);
        if (!canHold(parent->kind, control.kind))
            throw FormError(lineNumber, control.parent + " cannot hold " + control.name);
    }

    // What only some commands take.
    static void checkAction(const ControlDescription& control, int lineNumber) {
        if (control.action == ButtonAction::Info && control.infoText.empty())
            throw FormError(lineNumber, "an Info button needs text=");
        if (control.action != ButtonAction::Info && !control.infoText.empty())
            throw FormError(lineNumber, "text= belongs to an Info button");
        if (control.action != ButtonAction::Defaults && !control.fills.empty())
            throw FormError(lineNumber, "fills= belongs to a Default button");
    }

    static void checkCompleteFont(const FontChange& font, int lineNumber) {
        // These are tested for presence, not value. Style and charset may be left out, as fontOf
        // then keeps those of a default Font.
        if (!font.face || !font.height || !font.color)
            throw FormError(lineNumber, "the form needs font=, size= and color=");
    }

    // True when the property was the control's bounds.
    static bool applyProperty(ControlDescription& control, const std::string& key, const std::string& value,
                              int lineNumber) {
        // The kind decides which keys exist: a key on the wrong kind fails its condition and ends
        // as an unknown property, as checked= does on a button.
        const bool isForm = control.kind == ControlKind::Form;
        if (key == "bounds" && !isForm && control.kind != ControlKind::TabSheet) {
            const auto n = parseNumbers(value, 4, lineNumber);
            control.bounds = {n[0], n[1], n[2], n[3]};
            return true;
        }
        if (key == "client" && isForm) {
            const auto n = parseNumbers(value, 2, lineNumber);
            control.bounds = {0, 0, n[0], n[1]};
            return true;
        }
        if (key == "caption")
            control.caption = value;
        else if (key == "font")
            control.font.face = value;
        else if (key == "size")
            control.font.height = parseNumber(value, lineNumber);
        else if (key == "style")
            parseStyle(value, control.font, lineNumber);
        else if (key == "color")
            control.font.color = lookUp(kColors, value, lineNumber, "colour").color;
        else if (key == "charset")
            control.font.charset = lookUp(kCharsets, value, lineNumber, "charset").charset;
        else if (key == "enabled")
            control.enabled = parseFlag(value, lineNumber);
        else if (key == "checked" && control.kind == ControlKind::CheckBox)
            control.checked = parseFlag(value, lineNumber);
        else if (key == "active" && control.kind == ControlKind::PageControl)
            control.activePage = value;
        else if (key == "field" && control.kind == ControlKind::Edit) {
            control.field = parseNumber(value, lineNumber);
            if (control.field < 1) throw FormError(lineNumber, "field numbers start at 1");
        } else if (key == "action" && control.kind == ControlKind::Button)
            control.action = lookUp(kActions, value, lineNumber, "action").action;
        else if (key == "text" && control.kind == ControlKind::Button)
            control.infoText = value;
        else if (key == "fills" && control.kind == ControlKind::Button)
            control.fills = parseNames(value, lineNumber);
        else if (key == "role")
            control.role = lookUp(kRoles, value, lineNumber, "role").role;
        else
            throw FormError(lineNumber, "unknown property " + key + " for " + control.name);
        return false;
    }

    // Each field and each role belongs to one control; a Default button fills edit boxes.
    void checkBindings() const {
        // Each control is compared with those before it, so the error carries the line of the
        // later one. Field 0 and Role::None mean unbound and may repeat.
        for (auto control = form_.controls.begin(); control != form_.controls.end(); ++control) {
            for (auto earlier = form_.controls.begin(); earlier != control; ++earlier) {
                if (control->field && earlier->field == control->field)
                    throw FormError(control->line, "a second edit box for field " + std::to_string(control->field));
                if (control->role != Role::None && earlier->role == control->role)
                    throw FormError(control->line, "a second control with the role of " + earlier->name);
            }
            for (const std::string& filled : control->fills) {
                // Looked up only once the list is complete, so a button may name an edit box
                // further down.
                const ControlDescription* edit = find(filled);
                if (!edit || edit->kind != ControlKind::Edit)
                    throw FormError(control->line, filled + " is no edit box");
            }
        }
    }

    void checkActivePages() const {
        for (const auto& control : form_.controls) {
            // Without active=, arrangePages shows the first page. With it, comparing the parent
            // below is enough to prove a page, since a page control holds nothing else.
            if (control.kind != ControlKind::PageControl || control.activePage.empty()) continue;
            const ControlDescription* page = find(control.activePage);
            if (!page || page->parent != control.name)
                throw FormError(control.line, control.activePage + " is no page of " + control.name);
        }
    }
};

} // namespace

const ControlDescription& FormDescription::control(std::string_view name) const {
    for (const auto& control : controls)
        if (control.name == name) return control;
    throw std::out_of_range("no control named " + std::string(name));
}

// Pages come in the order of the text, in which addTabs also makes the tabs, so a position in the
// result is a tab index. The pointers hold only while the controls vector is unchanged.
std::vector<const ControlDescription*> FormDescription::pagesOf(std::string_view pageControl) const {
    std::vector<const ControlDescription*> pages;
    for (const auto& control : controls)
        if (control.kind == ControlKind::TabSheet && control.parent == pageControl) pages.push_back(&control);
    return pages;
}

Font FormDescription::fontOf(const ControlDescription& control) const {
    // The chain from the control up to the form, whose font is complete.
    std::vector<const ControlDescription*> chain{&control};
    while (!chain.back()->parent.empty())
        chain.push_back(&this->control(chain.back()->parent));
    Font font;
    // Goes from the form down, so the nearest change wins. With size=10 on the form, style=bold on
    // a group box and size=12 on a label in it, the label gets the form's face, height 12 and
    // bold.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const FontChange& change = (*it)->font;
        if (change.face) font.face = *change.face;
        if (change.height) font.height = *change.height;
        if (change.bold) font.bold = *change.bold;
        if (change.underline) font.underline = *change.underline;
        if (change.color) font.color = *change.color;
        if (change.charset) font.charset = *change.charset;
    }
    return font;
}

const ControlDescription& FormDescription::withRole(Role role) const {
    // Role::None matches no control, so asking for it throws. Other roles are unique after
    // checkBindings, which makes the first match the only one.
    for (const auto& control : controls)
        if (control.role == role && role != Role::None) return control;
    std::string name = "none";
    for (const auto& named : kRoles)
        if (named.role == role) name = named.name;
    throw std::out_of_range("no control has the role " + name);
}

std::vector<const ControlDescription*> FormDescription::editsInside(std::string_view container) const {
    const auto inside = [&](const ControlDescription& control) {
        // Climbs from the control towards the form, so edit boxes nested at any depth count. The
        // form's empty parent ends the climb.
        for (const auto* c = &control; !c->parent.empty(); c = &this->control(c->parent))
            if (c->parent == container) return true;
        return false;
    };
    std::vector<const ControlDescription*> edits;
    for (const auto& control : controls)
        if (control.kind == ControlKind::Edit && inside(control)) edits.push_back(&control);
    return edits;
}

std::vector<const ControlDescription*> FormDescription::editsFilledBy(const ControlDescription& button) const {
    // Without fills=, a button fills the edit boxes inside its own parent, nested ones included;
    // directly on a tab page, that means the whole page. Named boxes keep the order of fills=, and
    // checkBindings has made sure that they exist.
    if (button.fills.empty()) return editsInside(button.parent);
    std::vector<const ControlDescription*> edits;
    for (const std::string& name : button.fills)
        edits.push_back(&control(name));
    return edits;
}

// Uses a fresh parser for each call, because run moves the finished description out of it.
FormDescription parseFormDescription(std::string_view text) {
    return Parser().run(text);
}

} // namespace quelltide::ui
