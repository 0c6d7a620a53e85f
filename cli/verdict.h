#pragma once

#include "cli/findings.h"

namespace quelltide::cli {

// What check concludes from what it found: the first case of VerdictCase that holds.
Verdict checkVerdict(const Inspection& inspection);

} // namespace quelltide::cli
