#pragma once
// Whether one path lies inside a folder, decided on the path texts by whole components.

#include <string>
#include <string_view>
#include <vector>

namespace trevanquil {

// The components of `path` made absolute against `current_dir` (when relative) and with
// "." and ".." resolved lexically; ".." at the root stays at the root.
std::vector<std::string> normalised_components(std::string_view path, std::string_view current_dir);

// Whether `path` is `folder` or lies below it, comparing whole normalised components:
// "<folder>/../x" and "<folder>Other/x" are outside.
bool is_same_or_inside(std::string_view path, std::string_view folder, std::string_view current_dir);

}  // namespace trevanquil
