#pragma once
// Our ZIP reader: the end records (ZIP64 included), the central directory and the entries'
// data. Only the central directory is held in memory; entry data is read from the file on
// demand (see entry_reader.h).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/result.h"

namespace trevanquil::zip {

class EntryReader;

enum CompressionMethod : uint16_t {
  METHOD_STORED = 0,
  METHOD_DEFLATE = 8,
  METHOD_DEFLATE64 = 9,
  METHOD_BZIP2 = 12,
  METHOD_LZMA = 14,
  METHOD_ZSTD_OLD = 20,
  METHOD_ZSTD = 93,
  METHOD_AES = 99,
};

struct ZipEntry {
  std::string name;  // the stored name as UTF-8 text
  uint16_t flags = 0;
  uint16_t method = 0;
  bool encrypted = false;  // classic or AES: no password is ever supplied
  uint32_t crc32 = 0;
  uint64_t compressed_size = 0;
  uint64_t uncompressed_size = 0;
  uint64_t local_header_offset = 0;  // already moved by the archive's leading bytes

  // Named with a trailing "/" or "\".
  bool is_dir() const { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }
};

class ZipArchive {
 public:
  // Reads the archive in `fd` (not owned; it must stay open while the archive is used).
  // Errors read "invalid Zip archive: ..." or "unsupported Zip archive: ..." or an OS error.
  static Result<ZipArchive> open(int fd);

  size_t size() const { return entries_.size(); }
  const ZipEntry& entry(size_t index) const { return entries_[index]; }

  // A reader of the entry's decompressed data that checks size and CRC-32 at its end.
  // Encrypted entries fail with "unsupported Zip archive: Password required to decrypt file".
  Result<std::unique_ptr<EntryReader>> open_entry(size_t index) const;

 private:
  ZipArchive(int fd, uint64_t file_size) : fd_(fd), file_size_(file_size) {}
  Status read_central_directory(uint64_t offset, uint64_t size, uint64_t count, uint64_t shift);

  int fd_;
  uint64_t file_size_;
  std::vector<ZipEntry> entries_;
};

}  // namespace trevanquil::zip
