// Taking paths apart and putting them together by string rules alone: the file system
// is never asked. "/" separates, runs of separators count as one, a trailing separator
// is ignored, and "." components vanish except at the start of a relative path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/paths.h"

namespace trevanquil {
namespace {

struct Component {
  size_t begin;
  size_t end;
};

struct PathComponents {
  bool absolute = false;
  std::vector<Component> components;
};

PathComponents parse_components(std::string_view path) {
  PathComponents parsed;
  parsed.absolute = !path.empty() && path.front() == '/';
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    const size_t begin = i;
    while (i < path.size() && path[i] != '/') ++i;
    const std::string_view piece = path.substr(begin, i - begin);
    // Only a leading "./" of a relative path survives as a component.
    if (piece == "." && !(begin == 0 && !parsed.absolute)) continue;
    parsed.components.push_back({begin, i});
  }
  return parsed;
}

std::string_view component_text(std::string_view path, const Component& component) {
  return path.substr(component.begin, component.end - component.begin);
}

}  // namespace

std::optional<std::string> parent_path(std::string_view path) {
  const PathComponents parsed = parse_components(path);
  const auto& components = parsed.components;
  if (components.empty()) return std::nullopt;
  if (components.size() == 1) return parsed.absolute ? std::string("/") : std::string();
  return std::string(path.substr(0, components[components.size() - 2].end));
}

std::optional<std::string> file_name_of(std::string_view path) {
  const PathComponents parsed = parse_components(path);
  if (parsed.components.empty()) return std::nullopt;
  const std::string_view last = component_text(path, parsed.components.back());
  if (last == "." || last == "..") return std::nullopt;
  return std::string(last);
}

std::string join_path(std::string_view base, std::string_view part) {
  if (!part.empty() && part.front() == '/') return std::string(part);
  std::string joined(base);
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += part;
  return joined;
}

std::optional<std::string> with_extension(std::string_view path, std::string_view extension) {
  const PathComponents parsed = parse_components(path);
  if (parsed.components.empty()) return std::nullopt;
  const Component last = parsed.components.back();
  const std::string_view name = component_text(path, last);
  if (name == "." || name == "..") return std::nullopt;
  const size_t dot = name.rfind('.');
  const size_t stem_end = (dot == std::string_view::npos || dot == 0) ? last.end : last.begin + dot;
  std::string replaced(path.substr(0, stem_end));
  replaced += '.';
  replaced += extension;
  return replaced;
}

SplitPath split_path(std::string_view path) {
  SplitPath split;
  split.dir = parent_path(path).value_or("");
  const auto name = file_name_of(path);
  if (!name) return split;
  const size_t dot = name->rfind('.');
  // A name whose only "." leads it (".gitignore") is all stem.
  if (dot == std::string::npos || dot == 0) {
    split.stem = *name;
  } else {
    split.stem = name->substr(0, dot);
    split.ext = name->substr(dot + 1);
  }
  return split;
}

}  // namespace trevanquil
