#pragma once
// Versions of data packs as the release server offers them and version.txt holds them.

#include <string>
#include <string_view>

namespace trevanquil {

// The text without leading and trailing Unicode white space.
std::string trim_unicode_space(std::string_view text);

// Whether `offered` is newer than `installed` (both already trimmed): compared as numbers
// part by part when both are dotted numbers (0.10 after 0.9; a missing part counts as 0),
// otherwise byte by byte.
bool is_newer_pack_version(std::string_view offered, std::string_view installed);

}  // namespace trevanquil
