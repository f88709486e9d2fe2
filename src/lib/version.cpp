// Version texts are searched for "(\d+)\.(\d+)(?:\.(\d+))?" where \d is any Unicode
// decimal digit, as a Unicode-aware regular expression engine reads it. The search is
// written out by hand: with greedy digit runs the leftmost match always starts at the
// beginning of a run, so one pass over the text finds it.

#include "lib/version.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace trevanquil {
namespace {

using VersionTriple = std::array<uint32_t, 3>;

// Byte length of the decimal digit (any script) at `at`, or 0 when there is none.
size_t digit_length(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  int32_t i = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
  if (c < 0 || !u_isdigit(c)) return 0;
  return static_cast<size_t>(i) - at;
}

// End of the maximal digit run starting at `at` (== at when there is none).
size_t digit_run_end(std::string_view text, size_t at) {
  while (size_t length = digit_length(text, at)) at += length;
  return at;
}

// "." followed by at least one digit.
bool dot_then_digit(std::string_view text, size_t at) {
  return at < text.size() && text[at] == '.' && digit_length(text, at + 1) > 0;
}

struct VersionMatch {
  std::string_view major, minor, patch;
};

std::optional<VersionMatch> find_version(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t major_end = digit_run_end(text, at);
    if (major_end == at) {
      ++at;
      continue;
    }
    if (!dot_then_digit(text, major_end)) {
      at = major_end;
      continue;
    }
    VersionMatch match;
    match.major = text.substr(at, major_end - at);
    const size_t minor_end = digit_run_end(text, major_end + 1);
    match.minor = text.substr(major_end + 1, minor_end - major_end - 1);
    match.patch = "0";
    if (dot_then_digit(text, minor_end)) {
      const size_t patch_end = digit_run_end(text, minor_end + 1);
      match.patch = text.substr(minor_end + 1, patch_end - minor_end - 1);
    }
    return match;
  }
  return std::nullopt;
}

// Unsigned 32-bit conversion with the standard texts; characters are read in order and
// the first fault decides.
Result<uint32_t> parse_u32(std::string_view digits) {
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return make_error("invalid digit found in string");
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > UINT32_MAX) return make_error("number too large to fit in target type");
  }
  return static_cast<uint32_t>(value);
}

Result<VersionTriple> parse_version(std::string_view text) {
  const auto match = find_version(text);
  if (!match) return make_error("Invalid version format");
  VersionTriple triple{};
  const std::string_view parts[] = {match->major, match->minor, match->patch};
  for (size_t i = 0; i < 3; ++i) {
    auto number = parse_u32(parts[i]);
    if (!number) return number.error();
    triple[i] = *number;
  }
  return triple;
}

}  // namespace

Result<bool> compare_version(const std::string& version_a, const std::string& op, const std::string& version_b) {
  const auto a = parse_version(version_a);
  if (!a) return a.error();
  const auto b = parse_version(version_b);
  if (!b) return b.error();
  const auto order = *a <=> *b;
  if (op == "=" || op == "eq") return order == 0;
  if (op == "!=" || op == "ne") return order != 0;
  if (op == ">" || op == "gt") return order > 0;
  if (op == "<" || op == "lt") return order < 0;
  if (op == ">=" || op == "ge") return order >= 0;
  if (op == "<=" || op == "le") return order <= 0;
  return make_error("Invalid operator");
}

}  // namespace trevanquil
