#include "lib/contained_path.h"

namespace trevanquil {

bool stays_below_when_joined(std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') return false;
  long depth = 0;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view piece = relative.substr(start, end - start);
    if (piece == "..") {
      if (--depth < 0) return false;
    } else if (!piece.empty() && piece != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace trevanquil
