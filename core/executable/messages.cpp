#include "core/executable/messages.h"

namespace quelltide::messages {

std::string notAnInteger(std::string_view utf8Text) {
    return "'" + std::string(utf8Text) + "' " + std::string(kNotAnInteger);
}

} // namespace quelltide::messages
