#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "field_table.h"
#include "file_system.h"
#include "window_operations.h"
#include "working_file.h"

namespace quelltide {

// The Open and Save commands, and the state they share between clicks: the
// selected path, the working file and the size and layout recorded at Open.
class Patcher {
public:
    Patcher(WindowOperations& window, FileSystem& fileSystem)
        : window_(window), fileSystem_(fileSystem), file_(fileSystem) {}

    // Lets the user choose the executable, then shows its 38 field texts.
    void open();
    // Writes the chosen groups of field texts back into the working file.
    void save();

    const std::string& selectedPath() const { return selectedPath_; }
    const WorkingFile& workingFile() const { return file_; }
    std::optional<Layout> layout() const { return recordedSize_ ? layoutForSize(*recordedSize_) : std::nullopt; }

private:
    WindowOperations& window_;
    FileSystem& fileSystem_;
    WorkingFile file_;
    std::string selectedPath_;
    // The supported size that the last Open measured, which fixes the layout;
    // recorded once that Open has shown every field, cleared as soon as an
    // Open picks a new file.
    std::optional<std::uint64_t> recordedSize_;
};

} // namespace quelltide
