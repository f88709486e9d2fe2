#pragma once
// Lower-casing with the full Unicode mapping (not only A to Z).

#include <string>
#include <string_view>

namespace trevanquil {

// `text` must be UTF-8; bad sequences come back as U+FFFD.
std::string to_lower_unicode(std::string_view text);

}  // namespace trevanquil
