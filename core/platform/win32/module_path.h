#pragma once

#include <windows.h>

#include <string>

namespace quelltide::win32 {

// The full path of a module of this process, of its executable by default,
// however long the path is.
std::wstring modulePath(HMODULE module = nullptr);

// The folder part of a path, with its closing separator ("C:\\a\\" for "C:\\a\\b.exe").
std::wstring folderOf(const std::wstring& path);

} // namespace quelltide::win32
