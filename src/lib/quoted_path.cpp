/*
 * The path is made valid UTF-8 before escaping, so the quoted text is always valid UTF-8.
 */
#include "lib/quoted_path.h"

#include "lib/utf8.h"

namespace trevanquil {

std::string quoted_path(std::string_view path) {
  const std::string text = to_valid_utf8(path);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace trevanquil
