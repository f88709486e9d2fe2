#pragma once
// Unicode case mapping of UTF-8 texts.

#include <string>
#include <string_view>

namespace trevanquil {

// Full Unicode lower-case mapping, independent of any locale ("PNG" -> "png",
// "ÄÖ" -> "äö", "İ" -> "i̇"). Invalid UTF-8 is first made valid (U+FFFD); never fails.
std::string to_lower_unicode(std::string_view text);

}  // namespace trevanquil
