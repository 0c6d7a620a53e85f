/*
 * Turns a described font into a GDI font at a pixel height the caller gives.
 */
#include "ui/gdi.h"

#include <string>

#include "core/platform/win32/unicode.h"

namespace quelltide::ui {

namespace {

BYTE charsetOf(Charset charset) {
    switch (charset) {
    case Charset::Cyrillic: return RUSSIAN_CHARSET;
    case Charset::Western: return ANSI_CHARSET;
    default: return DEFAULT_CHARSET;
    }
}

} // namespace

win32::FontHandle createFont(const Font& font, int height) {
    // The minus sign asks GDI for character height, not cell height: 13 goes in as -13, while +13
    // would include internal leading and give smaller letters. font.height is not read here.
    return win32::FontHandle(win32::check(CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                                      font.underline ? TRUE : FALSE, FALSE, charsetOf(font.charset),
                                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                      DEFAULT_PITCH | FF_DONTCARE, win32::toUtf16(font.face).c_str()),
                                          std::string(texts::kCannotCreateFont) + font.face));
}

} // namespace quelltide::ui
