#pragma once
// Unicode character classes on UTF-8 text, from ICU's property data.
// Every function expects valid UTF-8 and never splits a character.

#include <cstddef>
#include <string_view>
#include <vector>

namespace trevanquil {

// Word characters: alphabetic, marks, decimal digits and connector punctuation
// (the underscore among them). The joiner controls U+200C and U+200D are not among them.
bool is_word_char(char32_t c);

// The White_Space property.
bool is_white_space(char32_t c);

// Whether the byte position lies on a word boundary: exactly one of the characters on
// its two sides is a word character; the text's ends count as non-word sides.
bool is_word_boundary(std::string_view text, size_t position);

// Byte length of the character starting at `position` (at least 1).
size_t char_length_at(std::string_view text, size_t position);

// The fields between runs of white space, empty ones dropped.
std::vector<std::string_view> split_at_white_space(std::string_view text);

}  // namespace trevanquil
