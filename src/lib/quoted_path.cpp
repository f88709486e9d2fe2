#include "lib/quoted_path.h"

#include "lib/utf8.h"

namespace trevanquil {

std::string quoted_path(std::string_view path) {
  std::string text = "\"";
  for (const char c : to_valid_utf8(path)) {
    if (c == '\\' || c == '"') text += '\\';
    text += c;
  }
  return text + "\"";
}

}  // namespace trevanquil
