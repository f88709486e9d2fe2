#pragma once
// Literal replacement in UTF-8 text. Occurrences are found left to right without overlap
// and the inserted value is never scanned again for the same key.

#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

// Every occurrence of `key` replaced by `value`. The empty key occurs at every
// character boundary: the value goes before each character and once at the end.
// A result longer than an answer can hold is refused before it is built.
Result<std::string> replace_text(std::string_view text, std::string_view key, std::string_view value);

// Like replace_text, but only occurrences whose two ends both lie on word boundaries
// (see is_word_boundary). The empty key occurs at every word boundary.
Result<std::string> replace_whole_words(std::string_view text, std::string_view key, std::string_view value);

}  // namespace trevanquil
