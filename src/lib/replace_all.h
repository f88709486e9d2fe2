#pragma once

#include <string>
#include <string_view>

namespace trevanquil {

// Every occurrence of `from`, scanning left to right without overlap, replaced by `to`.
// An empty `from` changes nothing.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace trevanquil
