#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/win32/unique_handle.h"
#include "ui/form_description.h"
#include "ui/scale.h"

namespace quelltide::ui {

// The resource name of the form description, as the resource script gives it.
inline constexpr wchar_t kFormResourceName[] = L"TFORM1";

// The text of the form description stored as RCDATA kFormResourceName in the resources of `instance`.
std::string_view formDescriptionText(HINSTANCE instance);

// The window class and styles of a control of this kind, enabled.
struct WindowKind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};
WindowKind windowKindOf(ControlKind kind);

// Gives a new tab control one tab for each of these pages, captioned as they are.
void addTabs(HWND pageControl, const std::vector<const ControlDescription*>& pages);
// Where the pages of a tab control lie: its display area, in its parent's client coordinates.
RECT pageArea(HWND pageControl);
// Cuts a tab control's display area out of its window region: the tab row and
// border stay the tab control's, the display area is the pages'.
void leaveDisplayAreaToPages(HWND pageControl);

// The controls of a form description, built as Win32 windows inside the
// form's own window, which owns them; this object owns their fonts.
//
// A group box is a group box button that holds its controls; a tab page is a
// container of our own class. Both pass the commands, notifications and
// colour requests of their controls up to the form. A page lies over its tab
// control's display area as a sibling that follows it, so the tab row comes
// before the page in the tab order; the tab control's window region leaves
// the display area to the page.
class FormControls {
public:
    FormControls(const FormDescription& description, HWND form, Scale scale);
    FormControls(const FormControls&) = delete;
    FormControls& operator=(const FormControls&) = delete;

    // Throws std::out_of_range for a name the form lacks.
    HWND operator[](std::string_view name) const;
    // The description of a control window, or null for a window not built here.
    const ControlDescription* descriptionOf(HWND window) const;
    // The text colour of a control's font.
    COLORREF textColor(HWND window) const;

    // Shows the page with this index of a page control and hides its other pages.
    void showPage(std::string_view pageControl, int index) const;
    // Sizes a label to its text, as labels are.
    void fitLabel(HWND label) const;

private:
    struct BuiltControl {
        const ControlDescription* description;
        HWND window;
        Color color;
    };

    const FormDescription& description_;
    Scale scale_;
    std::map<std::string, BuiltControl, std::less<>> controls_;
    std::map<HWND, const BuiltControl*> byWindow_;
    std::vector<std::pair<Font, win32::FontHandle>> fonts_;

    HFONT fontFor(const Font& font);
    void arrangePages(const BuiltControl& pageControl) const;
    HWND create(const ControlDescription& control, const std::wstring& caption, HWND parent, const Bounds& place,
                int id, HFONT font);
};

} // namespace quelltide::ui
