#pragma once

#include <string>
#include <string_view>

namespace quelltide {

// Paths whose one separator is '/', as POSIX systems write them.

// The path of the file `name` in the folder that holds `path`.
inline std::string posixSiblingPath(std::string_view path, std::string_view name) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1)) +
           std::string(name);
}

// The path of the entry `name` of the folder `folder`, joined by one slash.
inline std::string posixChildPath(std::string_view folder, std::string_view name) {
    if (folder.empty() || folder.back() == '/') return std::string(folder) + std::string(name);
    return std::string(folder) + '/' + std::string(name);
}

// The folder part of `path`, with its closing slash, or "." for a path without one.
inline std::string posixFolderOf(std::string_view path) {
    const std::string folder = posixSiblingPath(path, "");
    return folder.empty() ? "." : folder;
}

} // namespace quelltide
