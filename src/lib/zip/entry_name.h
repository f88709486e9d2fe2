#pragma once
// Entry names: how stored name bytes become text, and where an entry may land.

#include <string>
#include <string_view>
#include <vector>

namespace trevanquil::zip {

// Bytes of code page 437 (the format's default for names) as UTF-8.
std::string cp437_to_utf8(std::string_view bytes);

// The ordinary name components of a stored name, in order: the name is cut at its first
// NUL, "/" and "\" both separate, and a drive, UNC or "\\?\" prefix, the root, "." and ".."
// are dropped (".." is dropped, not resolved). The result may be empty; joined below a
// folder it can never leave that folder.
std::vector<std::string> sanitized_components(std::string_view name);

}  // namespace trevanquil::zip
