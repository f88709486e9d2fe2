#pragma once
// Streams of one entry: the compressed bytes as they lie in the archive file, and the
// decoders that turn them into the entry's data.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lib/result.h"

namespace trevanquil::zip {

// The compressed bytes of one entry, read through one fixed buffer.
class CompressedSource {
 public:
  CompressedSource(int fd, uint64_t offset, uint64_t size);
  CompressedSource(const CompressedSource&) = delete;
  CompressedSource& operator=(const CompressedSource&) = delete;

  // The next run of bytes, valid until the next call; empty once all were handed out.
  // A file that ends before the entry's bytes do fails.
  Result<std::span<const uint8_t>> next();
  bool exhausted() const { return remaining_ == 0; }

 private:
  int fd_;
  uint64_t offset_;
  uint64_t remaining_;
  std::vector<uint8_t> buffer_;
};

// Decompressed data of one entry. read answers 0 only at the end of the data.
class Decoder {
 public:
  virtual ~Decoder() = default;
  virtual Result<size_t> read(uint8_t* out, size_t capacity) = 0;
};

// A decoder for the method, or "unsupported Zip archive: Compression method not supported".
// `flags` and `uncompressed_size` are the entry's (LZMA needs them).
Result<std::unique_ptr<Decoder>> make_decoder(uint16_t method, uint16_t flags, uint64_t uncompressed_size,
                                              CompressedSource& source);

}  // namespace trevanquil::zip
