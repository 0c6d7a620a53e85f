#pragma once

namespace quelltide {

// The I/O error code for an errno value: the codes of missing file, missing
// folder, too many open files and denied access where errno means the same,
// the errno value itself otherwise.
int ioErrorCodeForErrno(int error);

} // namespace quelltide
