/*
 * Applies a scale ratio to pixel values and finds that ratio for the screen by measuring the base
 * font on it.
 */
#include "ui/scale.h"

#include <windows.h>

#include "ui/gdi.h"

namespace quelltide::ui {

int Scale::operator()(int value) const {
    // Rounded to the nearest pixel, halves away from zero.
    const long long product = static_cast<long long>(value) * numerator;
    // Division truncates towards zero, so the half takes the product's sign: at 20/13, 10 gives
    // 206 / 13 = 15 and -10 gives -15.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

Scale screenScale(const Font& baseFont, int designTextHeight) {
    const WindowDc screen(nullptr);
    return formScale(GetDeviceCaps(screen.get(), LOGPIXELSY), baseFont.height, designTextHeight, [&](int height) {
        // Declared before the selection, so it is deleted only after being deselected.
        const win32::FontHandle font = createFont(baseFont, height);
        const SelectedObject selected(screen.get(), font.get());
        return static_cast<int>(textMetrics(screen.get()).tmHeight);
    });
}

} // namespace quelltide::ui
