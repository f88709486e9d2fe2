#pragma once
// The decompressed data of one entry, checked at its end against the central directory:
// data running past the declared size, ending short of it, or failing the CRC-32 is a
// read failure.

#include <cstdint>
#include <memory>

#include "lib/result.h"
#include "lib/zip/entry_source.h"
#include "lib/zip/zip_archive.h"

namespace trevanquil::zip {

class EntryReader {
 public:
  // Checks encryption, method and local header. Errors are the reader's plain texts.
  static Result<std::unique_ptr<EntryReader>> open(int fd, uint64_t file_size, const ZipEntry& entry);

  // Up to `capacity` bytes; 0 at the end, after the checks passed.
  Result<size_t> read(uint8_t* out, size_t capacity);

 private:
  EntryReader(int fd, uint64_t data_offset, const ZipEntry& entry);

  CompressedSource source_;
  std::unique_ptr<Decoder> decoder_;
  uint32_t expected_crc_;
  uint64_t expected_size_;
  uint32_t crc_ = 0;
  uint64_t total_ = 0;
};

}  // namespace trevanquil::zip
