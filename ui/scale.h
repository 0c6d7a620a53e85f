#pragma once

#include "ui/form_description.h"

namespace quelltide::ui {

// How much a window built for 96 pixels per inch grows on this screen.
struct Scale {
    int numerator = 1;
    int denominator = 1;

    int operator()(int value) const;
    friend bool operator==(const Scale& a, const Scale& b) {
        return a.numerator * b.denominator == b.numerator * a.denominator;
    }
};

// The scale of a form whose base font is `baseFontHeight` px high at 96
// pixels per inch, with a text height of `designTextHeight` px there: at
// another setting the font is first scaled by the ratio of the settings;
// when the text height of that font (as `textHeight` measures it for a font
// height) is not the designed one, everything scales by the ratio of the two.
template <class TextHeight>
Scale formScale(int pixelsPerInch, int baseFontHeight, int designTextHeight, TextHeight textHeight) {
    if (pixelsPerInch == 96) return {};
    const int height = Scale{pixelsPerInch, 96}(baseFontHeight);
    const int measured = textHeight(height);
    if (measured == designTextHeight || measured <= 0) return {};
    return {measured, designTextHeight};
}

// The scale of a form with this base font on this process's screen.
Scale screenScale(const Font& baseFont, int designTextHeight);

} // namespace quelltide::ui
