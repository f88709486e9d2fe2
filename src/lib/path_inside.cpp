/*
 * Decides by text alone, without asking the file system, whether a path lies inside a folder. Both
 * are made absolute and lexically normalised, and the folder's components must then form a prefix
 * of the path's.
 */
#include "lib/path_inside.h"

namespace trevanquil {
namespace {

std::vector<std::string_view> split_components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    // Runs of slashes and leading or trailing slashes yield no empty component.
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::vector<std::string> normalised_components(std::string_view path, std::string_view current_dir) {
  std::vector<std::string> result;
  auto add = [&result](std::string_view text) {
    for (const auto part : split_components(text)) {
      if (part == ".") continue;
      if (part == "..") {
        // At the root ".." pops nothing, so "/../x" becomes ["x"].
        if (!result.empty()) result.pop_back();
        continue;
      }
      result.emplace_back(part);
    }
  };
  // A relative or empty path is read after the current folder's components.
  if (path.empty() || path.front() != '/') add(current_dir);
  add(path);
  return result;
}

bool is_same_or_inside(std::string_view path, std::string_view folder, std::string_view current_dir) {
  const auto inner = normalised_components(path, current_dir);
  const auto outer = normalised_components(folder, current_dir);
  if (inner.size() < outer.size()) return false;
  // Whole components are compared: "/a/b" in "/a" gives ["a","b"] against ["a"], but "/ab" gives
  // ["ab"].
  for (size_t i = 0; i < outer.size(); ++i) {
    if (inner[i] != outer[i]) return false;
  }
  return true;
}

}  // namespace trevanquil
