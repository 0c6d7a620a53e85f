#pragma once

#include <string_view>

#include "core/executable/field_table.h"

namespace quelltide {

// The field whose key is nearest to `key` (the fewest characters to change),
// the first in table order among equals: what a mistyped key most likely meant.
const Field& fieldWithNearestKey(std::string_view key);

} // namespace quelltide
