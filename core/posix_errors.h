#pragma once

#include "errors.h"

namespace quelltide {

// The I/O error for an errno value: the codes of missing file, missing folder,
// too many open files and denied access where errno means the same; any other
// number with the system's description of it.
IoError ioErrorForErrno(int number);

} // namespace quelltide
