#pragma once

#include <string>
#include <string_view>

namespace quelltide::win32 {

// The window system and the file API speak UTF-16; the program's own texts
// and paths are UTF-8. Both directions are lossless, and both refuse what is
// not valid in the form they take (malformed UTF-8, an unpaired surrogate)
// with an Error, rather than let a replacement character into a path.
std::wstring toUtf16(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);

} // namespace quelltide::win32
