#pragma once

#include <windows.h>

#include <string>

namespace quelltide::win32 {

// The system's own words for an error code, in the user's language, as UTF-8
// and without the full stop and line end that the system puts after them;
// empty when the system has none.
std::string systemWords(DWORD code);

} // namespace quelltide::win32
