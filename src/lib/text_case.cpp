/*
 * Lower-cases text: pure ASCII maps A to Z by byte arithmetic; anything else goes through ICU with
 * the root locale and back to UTF-8.
 */
#include "lib/text_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace trevanquil {

std::string to_lower_unicode(std::string_view text) {
  bool ascii = true;
  for (const char c : text) {
    // A single byte at or above 0x80 sends the whole text down the ICU path.
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  std::string lowered;
  if (ascii) {
    lowered.reserve(text.size());
    for (const char c : text) lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lowered;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  unicode.toUTF8String(lowered);
  return lowered;
}

}  // namespace trevanquil
