/*
 * Classifies characters for word and white-space tests, ASCII by direct comparison and the rest by
 * ICU properties, and cuts text into characters and white-space-separated fields. The decoding
 * helpers turn ill-formed bytes into U+FFFD, so classification never sees a negative code point.
 * Boundaries, character lengths and field cuts all work on byte positions in the caller's text.
 */
#include "lib/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace trevanquil {
namespace {

// Letters are matched separately through the Alphabetic property.
constexpr uint32_t WORD_CATEGORIES = U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK;

char32_t char_at(std::string_view text, size_t position) {
  int32_t offset = static_cast<int32_t>(position);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), c);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

char32_t char_before(std::string_view text, size_t position) {
  int32_t offset = static_cast<int32_t>(position);
  UChar32 c;
  // U8_PREV steps back from `position` to the start of the previous character, never below 0.
  U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, offset, c);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

bool is_ascii_word_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool is_word_char(char32_t c) {
  if (c < 0x80) return is_ascii_word_char(static_cast<unsigned char>(c));
  const UChar32 u = static_cast<UChar32>(c);
  // The joiners U+200C and U+200D are format characters, not word characters.
  return u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(u) & WORD_CATEGORIES) != 0;
}

bool is_white_space(char32_t c) {
  // The ASCII range from \t to \r covers tab, line feed, vertical tab, form feed and carriage
  // return.
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_word_boundary(std::string_view text, size_t position) {
  const bool word_before = position > 0 && is_word_char(char_before(text, position));
  const bool word_after = position < text.size() && is_word_char(char_at(text, position));
  // In "a b", position 1 has a word character before and a blank after, so it is a boundary;
  // position 0 of empty text is not.
  return word_before != word_after;
}

size_t char_length_at(std::string_view text, size_t position) {
  // Continuation bytes (top bits 10) are counted until the end, so a truncated character yields
  // only the bytes present.
  size_t end = position + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - position;
}

std::vector<std::string_view> split_at_white_space(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t field_start = 0;
  bool in_field = false;
  for (size_t position = 0; position < text.size();) {
    const size_t length = char_length_at(text, position);
    const bool white = is_white_space(char_at(text, position));
    // A field closes at the first white character after it; leading white and runs of white add
    // nothing, so "  a  b " gives {"a", "b"}.
    if (white && in_field) fields.push_back(text.substr(field_start, position - field_start));
    if (!white && !in_field) field_start = position;
    in_field = !white;
    position += length;
  }
  if (in_field) fields.push_back(text.substr(field_start));
  return fields;
}

}  // namespace trevanquil
