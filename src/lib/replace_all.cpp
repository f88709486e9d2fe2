/*
 * Builds a copy of the text with each match of `from` swapped for `to`.
 */
#include "lib/replace_all.h"

namespace trevanquil {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string replaced;
  size_t start = 0;
  for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
    replaced.append(text.substr(start, found - start));
    replaced.append(to);
    // Resuming after the match keeps matches from overlapping, so "aa" in "aaa" is replaced once
    // and the last "a" stays.
    start = found + from.size();
  }
  replaced.append(text.substr(start));
  return replaced;
}

}  // namespace trevanquil
