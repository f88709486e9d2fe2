#include "shell/content_types.h"

#include <algorithm>
#include <array>
#include <string>

#include "lib/utf8.h"

namespace trevanquil {
namespace {

struct TypeByExtension {
  std::string_view extension;
  std::string_view type;
};

// Ordered by extension for the binary search.
constexpr std::array<TypeByExtension, 33> TYPES_BY_EXTENSION = {{
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"cjs", "text/javascript"},
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"eot", "application/vnd.ms-fontobject"},
    {"gif", "image/gif"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"md", "text/markdown"},
    {"mjs", "text/javascript"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"ogg", "audio/ogg"},
    {"otf", "font/otf"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"svg", "image/svg+xml"},
    {"ttf", "font/ttf"},
    {"txt", "text/plain"},
    {"wasm", "application/wasm"},
    {"wav", "audio/wav"},
    {"webm", "video/webm"},
    {"webmanifest", "application/manifest+json"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
}};

constexpr bool extensions_are_ordered() {
  for (size_t i = 1; i < TYPES_BY_EXTENSION.size(); ++i) {
    if (!(TYPES_BY_EXTENSION[i - 1].extension < TYPES_BY_EXTENSION[i].extension)) return false;
  }
  return true;
}
static_assert(extensions_are_ordered(), "extensions must stay sorted for the binary search");

struct Signature {
  std::string_view offset_bytes;  // compared at `offset`
  size_t offset;
  std::string_view type;
};

const std::array<Signature, 10> SIGNATURES = {{
    {std::string_view("\x89PNG\r\n\x1a\n", 8), 0, "image/png"},
    {"\xff\xd8\xff", 0, "image/jpeg"},
    {"GIF8", 0, "image/gif"},
    {"WEBP", 8, "image/webp"},
    {"%PDF-", 0, "application/pdf"},
    {std::string_view("\0asm", 4), 0, "application/wasm"},
    {"wOFF", 0, "font/woff"},
    {"wOF2", 0, "font/woff2"},
    {"<svg", 0, "image/svg+xml"},
    {std::string_view("\0\1\0\0", 4), 0, "font/ttf"},
}};

std::string lower_extension(std::string_view key) {
  const size_t slash = key.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return extension;
}

std::string_view sniff(std::string_view content) {
  for (const auto& signature : SIGNATURES) {
    if (content.size() >= signature.offset + signature.offset_bytes.size() &&
        content.substr(signature.offset, signature.offset_bytes.size()) == signature.offset_bytes) {
      return signature.type;
    }
  }
  if (content.find('\0') == std::string_view::npos && is_valid_utf8(content)) return "text/plain";
  return "application/octet-stream";
}

}  // namespace

std::string_view content_type_for(std::string_view key, std::string_view content) {
  const std::string extension = lower_extension(key);
  const auto found = std::lower_bound(
      TYPES_BY_EXTENSION.begin(), TYPES_BY_EXTENSION.end(), std::string_view(extension),
      [](const TypeByExtension& entry, std::string_view wanted) { return entry.extension < wanted; });
  if (found != TYPES_BY_EXTENSION.end() && found->extension == extension) return found->type;
  return sniff(content);
}

}  // namespace trevanquil
