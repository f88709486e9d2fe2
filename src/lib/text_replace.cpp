#include "lib/text_replace.h"

#include "lib/answer_text.h"
#include "lib/unicode_text.h"

namespace trevanquil {
namespace {

// Walks the occurrences of `key`; `accept(start)` decides whether one is replaced.
// A refused occurrence lets the search go on one character later, as a search for the
// leftmost acceptable occurrence would.
template <class Accept, class OnReplace>
void walk_occurrences(std::string_view text, std::string_view key, Accept accept, OnReplace on_replace) {
  size_t search = 0;
  while (search <= text.size()) {
    const size_t found = key.empty() ? search : text.find(key, search);
    if (found == std::string_view::npos) break;
    const size_t end = found + key.size();
    if (accept(found, end)) {
      on_replace(found, end);
      search = end;
      if (!key.empty()) continue;
    } else if (!key.empty()) {
      search = found + char_length_at(text, found);
      continue;
    }
    // An empty key: the next occurrence is at the next character boundary.
    if (found >= text.size()) break;
    search = found + char_length_at(text, found);
  }
}

template <class Accept>
Result<std::string> replace_occurrences(std::string_view text, std::string_view key, std::string_view value,
                                        Accept accept) {
  uint64_t length = text.size();
  if (value.size() > key.size()) {
    // The result can grow: measure it first so a runaway map is refused, not allocated.
    uint64_t count = 0;
    walk_occurrences(text, key, accept, [&](size_t, size_t) { ++count; });
    length += count * (value.size() - key.size());
    if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  }
  std::string out;
  out.reserve(length);
  size_t copied = 0;
  walk_occurrences(text, key, accept, [&](size_t found, size_t end) {
    out.append(text.substr(copied, found - copied));
    out.append(value);
    copied = end;
  });
  out.append(text.substr(copied));
  return out;
}

}  // namespace

Result<std::string> replace_text(std::string_view text, std::string_view key, std::string_view value) {
  return replace_occurrences(text, key, value, [](size_t, size_t) { return true; });
}

Result<std::string> replace_whole_words(std::string_view text, std::string_view key, std::string_view value) {
  return replace_occurrences(text, key, value, [&](size_t start, size_t end) {
    return is_word_boundary(text, start) && is_word_boundary(text, end);
  });
}

}  // namespace trevanquil
