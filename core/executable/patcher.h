#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/executable/field_table.h"
#include "core/executable/window_operations.h"
#include "core/executable/working_file.h"
#include "core/platform/file_system.h"

namespace quelltide {

// The Open and Save commands, and the state they share between clicks: the
// selected path, the working file and the size and layout recorded at Open.
class Patcher {
public:
    Patcher(WindowOperations& window, FileSystem& fileSystem)
        : window_(window), fileSystem_(fileSystem), file_(fileSystem) {}

    // Lets the user choose the executable, then shows its 38 field texts.
    // Throws UnsupportedSizeError for a file that no supported build could
    // be, having read none of it.
    void open();
    // Writes the chosen groups of field texts back into the working file,
    // never leaving it patched by halves because of a refused text, nor
    // patched at offsets that no longer fit it:
    // 0. after an Open that did not finish, touches nothing (OpenUnfinishedError);
    // 1. converts every chosen text into a plan of writes before the file is
    //    touched (ConvertError);
    // 2. reopens the file and checks that it still has the size measured at
    //    Open (FileChangedError, with the file closed);
    // 3. applies the plan (applyPlan: each write checked against that size,
    //    then a flush to the disk and the size once more), shows that all is
    //    saved, and closes the file.
    // An I/O error ends it at the failing step and leaves the file as it stands.
    void save();

    const std::string& selectedPath() const { return selectedPath_; }
    const WorkingFile& workingFile() const { return file_; }
    // The layout of the file that the last Open read through, or none.
    std::optional<Layout> layout() const;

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
