/*
 * Opens one archive entry for reading and checks its output. open rejects encrypted entries and
 * unsupported methods, and validates the local header to find where the data starts. It then pairs
 * a bounded source with a decoder for the method. Each read keeps a running size and CRC-32, and
 * the end of data succeeds only when both match the entry's values.
 */
#include "lib/zip/entry_reader.h"

#include <zlib.h>

#include <algorithm>

#include "lib/zip/byte_order.h"
#include "lib/zip/file_reads.h"
#include "lib/zip/zip_error.h"

namespace trevanquil::zip {
namespace {

constexpr uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr size_t LOCAL_SIZE = 30;

bool method_supported(uint16_t method) {
  switch (method) {
    case METHOD_STORED:
    case METHOD_DEFLATE:
    case METHOD_DEFLATE64:
    case METHOD_BZIP2:
    case METHOD_LZMA:
    case METHOD_ZSTD:
    case METHOD_ZSTD_OLD: return true;
    default: return false;
  }
}

}  // namespace

EntryReader::EntryReader(int fd, uint64_t data_offset, const ZipEntry& entry)
    : source_(fd, data_offset, entry.compressed_size),
      expected_crc_(entry.crc32),
      expected_size_(entry.uncompressed_size) {}

Result<std::unique_ptr<EntryReader>> EntryReader::open(int fd, uint64_t file_size, const ZipEntry& entry) {
  if (entry.encrypted) return unsupported_archive("Password required to decrypt file");
  if (!method_supported(entry.method)) return unsupported_archive("Compression method not supported");
  uint8_t local[LOCAL_SIZE];
  // Testing the offset first keeps the subtraction from wrapping.
  if (entry.local_header_offset > file_size || file_size - entry.local_header_offset < LOCAL_SIZE) {
    return invalid_archive("Invalid local file header");
  }
  if (auto status = read_exact_at(fd, local, sizeof local, entry.local_header_offset, "Invalid local file header");
      !status) {
    return std::move(status).error();
  }
  if (le32(local) != LOCAL_SIGNATURE) return invalid_archive("Invalid local file header");
  // The data follows the 30-byte header, the name and the extra field. Their lengths are taken
  // from this local header, at offsets 26 and 28.
  const uint64_t data_offset = entry.local_header_offset + LOCAL_SIZE + le16(local + 26) + le16(local + 28);
  // The reader is built on the heap before the decoder, because the decoder keeps a reference to
  // reader->source_, which must not move.
  std::unique_ptr<EntryReader> reader(new EntryReader(fd, data_offset, entry));
  auto decoder = make_decoder(entry.method, entry.flags, entry.uncompressed_size, reader->source_);
  if (!decoder) return std::move(decoder).error();
  reader->decoder_ = std::move(*decoder);
  return reader;
}

Result<size_t> EntryReader::read(uint8_t* out, size_t capacity) {
  auto got = decoder_->read(out, capacity);
  if (!got) return got;
  if (*got == 0) {
    if (total_ != expected_size_) return make_error("Entry data ends before its declared size");
    if (crc_ != expected_crc_) return make_error("Invalid checksum");
    return size_t{0};
  }
  // Checked before adding, so total_ never exceeds expected_size_ and the subtraction cannot wrap.
  if (*got > expected_size_ - total_) return make_error("Entry data runs past its declared size");
  total_ += *got;
  crc_ = static_cast<uint32_t>(::crc32_z(crc_, out, *got));
  return got;
}

}  // namespace trevanquil::zip
