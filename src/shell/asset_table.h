#pragma once
// The stored form of a table of interface files, as the build step writes it: one blob
// in read-only data holding each key's text right before its Brotli-compressed content,
// and one record per file, ordered by key.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trevanquil {

struct AssetRecord {
  uint64_t key_offset;  // into the blob
  uint64_t key_length;
  uint64_t content_offset;
  uint64_t content_length;  // compressed
  uint64_t plain_length;    // after decompression
};

struct AssetTable {
  const AssetRecord* records;
  size_t record_count;
  const unsigned char* blob;
  // "'sha256-<Base64 of the SHA-256 of the plain file>'" for every key ending in ".js",
  // ordered by key. Kept for a content-security policy; none is set, so nothing reads it.
  const std::string_view* script_hashes;
  size_t script_hash_count;
};

}  // namespace trevanquil
