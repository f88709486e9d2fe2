#include "lib/pack_version.h"

#include <algorithm>
#include <vector>

namespace trevanquil {
namespace {

// Unicode White_Space code points beyond ASCII, as UTF-8.
constexpr std::string_view WIDE_SPACES[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

size_t space_length_at_front(std::string_view text) {
  if (text.empty()) return 0;
  const char c = text.front();
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (const auto space : WIDE_SPACES) {
    if (text.substr(0, space.size()) == space) return space.size();
  }
  return 0;
}

size_t space_length_at_back(std::string_view text) {
  if (text.empty()) return 0;
  const char c = text.back();
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (const auto space : WIDE_SPACES) {
    if (text.size() >= space.size() && text.substr(text.size() - space.size()) == space) return space.size();
  }
  return 0;
}

// The dot-separated parts when the text is digits and single dots only, else empty.
std::vector<std::string_view> numeric_parts(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size() && text[i] != '.') return {};
    if (i == start) return {};
    parts.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

// Compares two digit strings as numbers of any length.
int compare_numbers(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

std::string trim_unicode_space(std::string_view text) {
  while (const size_t n = space_length_at_front(text)) text.remove_prefix(n);
  while (const size_t n = space_length_at_back(text)) text.remove_suffix(n);
  return std::string(text);
}

bool is_newer_pack_version(std::string_view offered, std::string_view installed) {
  const auto offered_parts = numeric_parts(offered);
  const auto installed_parts = numeric_parts(installed);
  if (offered_parts.empty() || installed_parts.empty()) return offered > installed;
  const size_t count = std::max(offered_parts.size(), installed_parts.size());
  for (size_t i = 0; i < count; ++i) {
    const std::string_view a = i < offered_parts.size() ? offered_parts[i] : "0";
    const std::string_view b = i < installed_parts.size() ? installed_parts[i] : "0";
    if (const int order = compare_numbers(a, b); order != 0) return order > 0;
  }
  return false;
}

}  // namespace trevanquil
