#include "ui/failure_text.h"

#include "core/executable/failures.h"
#include "core/platform/errors.h"
#include "ui/texts.h"

namespace quelltide::ui {

std::string failureText(const std::exception& failure) {
    // A folder is the one thing but a file that the folder of a chosen file can
    // hold under the name gta3.exe, and Windows refuses to open it as a file.
    if (dynamic_cast<const NotARegularFileError*>(&failure)) return IoError(IoError::kAccessDenied).what();
    if (dynamic_cast<const FileChangedError*>(&failure)) return std::string(texts::kFileChanged);
    if (dynamic_cast<const OpenUnfinishedError*>(&failure)) return std::string(texts::kOpenUnfinished);
    return failure.what();
}

} // namespace quelltide::ui
