/*
 * Lower-cases UTF-8 text: pure ASCII maps A to Z by byte arithmetic, anything else is repaired to
 * valid UTF-8 and lower-cased by an ICU case map. The case map is closed through CaseMapCloser
 * when the unique_ptr leaves scope, on every return.
 */
#include "lib/unicode_case.h"

#include <unicode/ucasemap.h>

#include <memory>

#include "lib/utf8.h"

namespace trevanquil {
namespace {

bool is_ascii(std::string_view text) {
  for (const unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

}  // namespace

std::string to_lower_unicode(std::string_view text) {
  if (is_ascii(text)) {
    std::string lower(text);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  const std::string valid = to_valid_utf8(text);
  UErrorCode status = U_ZERO_ERROR;
  // The root locale: no language-specific rules, as a locale-free lower-casing expects.
  std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open("", 0, &status));
  // If ICU cannot open a case map, the repaired text comes back without lowering.
  if (U_FAILURE(status)) return valid;
  // The 16 spare bytes let texts that grow, such as "İ" going from two bytes to three, usually fit
  // first time.
  std::string lower(valid.size() + 16, '\0');
  for (;;) {
    status = U_ZERO_ERROR;
    const int32_t length = ucasemap_utf8ToLower(map.get(), lower.data(), static_cast<int32_t>(lower.size()),
                                                valid.data(), static_cast<int32_t>(valid.size()), &status);
    // On overflow ICU reports the needed length; the buffer takes that size and the call reruns
    // with status cleared.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      lower.assign(static_cast<size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status)) return valid;
    lower.resize(static_cast<size_t>(length));
    return lower;
  }
}

}  // namespace trevanquil
