#pragma once

#include "core/platform/errors.h"

namespace quelltide {

// The I/O error for an errno value, with the system's words for it: the codes
// of missing file, missing folder, too many open files and denied access where
// errno means the same; a busy file (ETXTBSY, EBUSY) counts as held by
// another program.
IoError ioErrorForErrno(int number);

} // namespace quelltide
