/*
 * Checks, repairs and produces UTF-8. One helper measures the byte sequence at a position, and
 * both the validator and the repairer advance through the text by the lengths it reports. The
 * repairer writes one U+FFFD for each maximal invalid subpart, so its output can be longer than
 * its input.
 */
#include "lib/utf8.h"

#include <cstdint>
#include <cstring>

namespace trevanquil {
namespace {

// Length of the valid sequence starting at `i`, or 0 with `invalid_length` set to the
// maximal subpart that must be replaced by one U+FFFD.
size_t valid_sequence_length(std::string_view s, size_t i, size_t& invalid_length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  invalid_length = 1;
  if (lead < 0x80) return 1;
  size_t need;
  // low and high bound only the first continuation byte. The narrowed ranges for E0, ED, F0 and F4
  // rule out overlong forms, surrogates and code points above U+10FFFF. Any other lead, such as
  // C0, F5 or a continuation byte, is invalid on its own.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) need = 1;
  else if (lead == 0xE0) { need = 2; low = 0xA0; }
  else if (lead >= 0xE1 && lead <= 0xEC) need = 2;
  else if (lead == 0xED) { need = 2; high = 0x9F; }
  else if (lead >= 0xEE && lead <= 0xEF) need = 2;
  else if (lead == 0xF0) { need = 3; low = 0x90; }
  else if (lead >= 0xF1 && lead <= 0xF3) need = 3;
  else if (lead == 0xF4) { need = 3; high = 0x8F; }
  else return 0;
  for (size_t k = 1; k <= need; ++k) {
    // Running off the end counts as a truncated sequence. For E2 82 at the very end, k is 2, so
    // both bytes become one U+FFFD.
    if (i + k >= s.size()) { invalid_length = k; return 0; }
    const unsigned char c = byte(i + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    // The failing byte is not part of the subpart, so it is examined again as a new lead. For E2
    // 41, invalid_length is 1 and the 41 is then kept.
    if (c < lo || c > hi) { invalid_length = k; return 0; }
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  size_t invalid_length = 0;
  for (size_t i = 0; i < bytes.size();) {
    // Large texts are mostly ASCII: step over eight such bytes at a time.
    if (i + 8 <= bytes.size()) {
      uint64_t block;
      // memcpy does an unaligned 8-byte load. The mask tests the top bit of every byte, so a zero
      // result means all eight bytes are ASCII.
      std::memcpy(&block, bytes.data() + i, sizeof block);
      if ((block & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const size_t length = valid_sequence_length(bytes, i, invalid_length);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t invalid_length = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = valid_sequence_length(bytes, i, invalid_length);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      i += invalid_length;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    // Example: U+00E9 takes the two-byte branch, giving 0xC0|3 = C3 and 0x80|0x29 = A9.
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace trevanquil
