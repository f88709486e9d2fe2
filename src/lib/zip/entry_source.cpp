/*
 * Turns an entry's compressed byte range into decoded output. CompressedSource reads the range in
 * chunks of up to 64 KiB, and make_decoder picks a Decoder for the method that pulls from it.
 * Stored data is copied through, and Deflate64 goes to the separate inflater. Deflate, bzip2, LZMA
 * and Zstandard share LibraryDecoder's loop, each adding one step that drives its library on the
 * current chunk. Every decoder holds a reference to the source, so the source must outlive it.
 */
#include "lib/zip/entry_source.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>

#include "lib/zip/byte_order.h"
#include "lib/zip/deflate64.h"
#include "lib/zip/file_reads.h"
#include "lib/zip/zip_archive.h"
#include "lib/zip/zip_error.h"

namespace trevanquil::zip {
namespace {

constexpr size_t SOURCE_BUFFER_SIZE = 64 * 1024;
// Flag bit that make_decoder passes to the LZMA decoder as has_end_marker.
constexpr uint16_t FLAG_LZMA_END_MARKER = 0x0002;

Error truncated_data() { return make_error("Unexpected end of compressed data"); }

class StoredDecoder final : public Decoder {
 public:
  explicit StoredDecoder(CompressedSource& source) : source_(source) {}
  Result<size_t> read(uint8_t* out, size_t capacity) override {
    // One chunk is handed out over as many calls as the caller's capacity needs. An empty chunk
    // from the source means all of the entry's bytes have been read, so 0 is returned.
    if (pending_.empty()) {
      auto next = source_.next();
      if (!next) return std::move(next).error();
      pending_ = *next;
      if (pending_.empty()) return size_t{0};
    }
    const size_t run = std::min(capacity, pending_.size());
    std::memcpy(out, pending_.data(), run);
    pending_ = pending_.subspan(run);
    return run;
  }

 private:
  CompressedSource& source_;
  std::span<const uint8_t> pending_;
};

// The loop the library decoders share: feed input as it is used up, stop at the
// stream's end, and fail when the input ends before the stream does.
class LibraryDecoder : public Decoder {
 public:
  explicit LibraryDecoder(CompressedSource& source) : source_(source) {}

  Result<size_t> read(uint8_t* out, size_t capacity) final {
    size_t produced = 0;
    // Loops until some output appears or the stream ends, so 0 is returned only at the end.
    while (produced == 0 && !finished_) {
      if (input_.empty() && !input_ended_) {
        auto next = source_.next();
        if (!next) return std::move(next).error();
        input_ = *next;
        // An empty chunk from the source marks the end of input for good.
        input_ended_ = input_.empty();
      }
      const size_t input_before = input_.size();
      auto ended = step(out, capacity, produced);
      if (!ended) return std::move(ended).error();
      if (*ended) {
        finished_ = true;
      } else if (produced == 0 && input_.size() == input_before && (input_ended_ || !input_.empty())) {
        // The step produced nothing and used no input even though input was available or had
        // ended, so no progress is possible. If the chunk is merely empty and more may come, the
        // loop fetches again instead.
        return input_ended_ ? truncated_data() : make_error("Compressed data is corrupt");
      }
    }
    return produced;
  }

 protected:
  // Decodes from input_ into out; advances input_ and sets produced; true at the stream's end.
  virtual Result<bool> step(uint8_t* out, size_t capacity, size_t& produced) = 0;

  CompressedSource& source_;
  std::span<const uint8_t> input_;
  bool input_ended_ = false;
  bool finished_ = false;
};

class DeflateDecoder final : public LibraryDecoder {
 public:
  explicit DeflateDecoder(CompressedSource& source) : LibraryDecoder(source) {
    std::memset(&stream_, 0, sizeof stream_);
    // A negative window-bits value selects raw deflate with no zlib header.
    ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
  }
  ~DeflateDecoder() override {
    if (ready_) inflateEnd(&stream_);
  }

 protected:
  Result<bool> step(uint8_t* out, size_t capacity, size_t& produced) override {
    if (!ready_) return make_error("Failed to start the deflate decoder");
    stream_.next_in = const_cast<Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(input_.size());
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(capacity);
    const int code = inflate(&stream_, Z_NO_FLUSH);
    // Keeps only the bytes the library did not consume.
    input_ = input_.subspan(input_.size() - stream_.avail_in);
    produced = capacity - stream_.avail_out;
    if (code == Z_STREAM_END) return true;
    // Z_BUF_ERROR only means no progress was possible; the loop in read decides whether that is a
    // failure.
    if (code == Z_OK || code == Z_BUF_ERROR) return false;
    return make_error(std::string("Deflate data is corrupt: ") + (stream_.msg ? stream_.msg : "unknown fault"));
  }

 private:
  z_stream stream_;
  bool ready_ = false;
};

class Bzip2Decoder final : public LibraryDecoder {
 public:
  explicit Bzip2Decoder(CompressedSource& source) : LibraryDecoder(source) {
    std::memset(&stream_, 0, sizeof stream_);
    // Verbosity 0 and small 0, the normal-memory mode.
    ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
  }
  ~Bzip2Decoder() override {
    if (ready_) BZ2_bzDecompressEnd(&stream_);
  }

 protected:
  Result<bool> step(uint8_t* out, size_t capacity, size_t& produced) override {
    if (!ready_) return make_error("Failed to start the bzip2 decoder");
    stream_.next_in = const_cast<char*>(reinterpret_cast<const char*>(input_.data()));
    stream_.avail_in = static_cast<unsigned>(input_.size());
    stream_.next_out = reinterpret_cast<char*>(out);
    stream_.avail_out = static_cast<unsigned>(capacity);
    const int code = BZ2_bzDecompress(&stream_);
    input_ = input_.subspan(input_.size() - stream_.avail_in);
    produced = capacity - stream_.avail_out;
    if (code == BZ_STREAM_END) return true;
    if (code == BZ_OK) return false;
    return make_error("Bzip2 data is corrupt");
  }

 private:
  bz_stream stream_;
  bool ready_ = false;
};

// LZMA entries carry a 4-byte header (version, properties size) and the properties; the
// raw stream follows. We hand liblzma the classic .lzma header made from them, which also
// tells it the size when the entry has no end marker.
class LzmaDecoder final : public LibraryDecoder {
 public:
  LzmaDecoder(CompressedSource& source, bool has_end_marker, uint64_t uncompressed_size)
      : LibraryDecoder(source), has_end_marker_(has_end_marker), uncompressed_size_(uncompressed_size) {}
  ~LzmaDecoder() override {
    if (started_) lzma_end(&stream_);
  }

 protected:
  Result<bool> step(uint8_t* out, size_t capacity, size_t& produced) override {
    if (!started_) {
      if (auto status = start(); !status) return std::move(status).error();
      // Until all nine header bytes have arrived there is nothing to decode yet.
      if (!started_) return false;
    }
    // The made-up classic header goes in before the entry's own bytes.
    const bool feeding_header = classic_used_ < sizeof classic_;
    stream_.next_in = feeding_header ? classic_ + classic_used_ : input_.data();
    stream_.avail_in = feeding_header ? sizeof classic_ - classic_used_ : input_.size();
    stream_.next_out = out;
    stream_.avail_out = capacity;
    const lzma_ret code = lzma_code(&stream_, LZMA_RUN);
    // While the made-up header is being fed, input_ is left untouched and only classic_used_
    // advances.
    if (feeding_header) classic_used_ = sizeof classic_ - stream_.avail_in;
    else input_ = input_.subspan(input_.size() - stream_.avail_in);
    produced = capacity - stream_.avail_out;
    if (code == LZMA_STREAM_END) return true;
    if (code == LZMA_OK) return false;
    if (code == LZMA_MEM_ERROR || code == LZMA_MEMLIMIT_ERROR) return make_error("LZMA decoder is out of memory");
    return make_error("LZMA data is corrupt");
  }

 private:
  // Gathers the entry's header from the input, then starts the decoder with it.
  Status start() {
    // The entry's header is two version bytes, a 16-bit properties size and the properties. It may
    // arrive split across chunks.
    while (!input_.empty() && header_.size() < 9) {
      header_.push_back(input_.front());
      input_ = input_.subspan(1);
    }
    if (header_.size() < 9) {
      if (input_ended_) return truncated_data();
      return {};
    }
    // Only a 5-byte properties block fits the classic header.
    if (le16(header_.data() + 2) != 5) return make_error("LZMA properties are invalid");
    std::memcpy(classic_, header_.data() + 4, 5);
    // This fills the classic header's 8-byte size field. All ones marks the size as unknown, so
    // the decoder relies on the end marker instead.
    const uint64_t size = has_end_marker_ ? UINT64_MAX : uncompressed_size_;
    for (int i = 0; i < 8; ++i) classic_[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    stream_ = LZMA_STREAM_INIT;
    // A memory limit of UINT64_MAX sets no limit.
    if (lzma_alone_decoder(&stream_, UINT64_MAX) != LZMA_OK) return make_error("Failed to start the LZMA decoder");
    started_ = true;
    return {};
  }

  bool has_end_marker_;
  uint64_t uncompressed_size_;
  std::vector<uint8_t> header_;
  // Five property bytes followed by the 8-byte little-endian size.
  uint8_t classic_[13] = {};
  size_t classic_used_ = 0;
  lzma_stream stream_ = LZMA_STREAM_INIT;
  bool started_ = false;
};

class ZstdDecoder final : public LibraryDecoder {
 public:
  explicit ZstdDecoder(CompressedSource& source) : LibraryDecoder(source), stream_(ZSTD_createDStream()) {}
  ~ZstdDecoder() override { ZSTD_freeDStream(stream_); }

 protected:
  Result<bool> step(uint8_t* out, size_t capacity, size_t& produced) override {
    if (!stream_) return make_error("Failed to start the Zstandard decoder");
    ZSTD_inBuffer in{input_.data(), input_.size(), 0};
    ZSTD_outBuffer output{out, capacity, 0};
    const size_t code = ZSTD_decompressStream(stream_, &output, &in);
    // in.pos counts the bytes consumed in this call.
    input_ = input_.subspan(in.pos);
    produced = output.pos;
    if (ZSTD_isError(code)) return make_error(std::string("Zstandard data is corrupt: ") + ZSTD_getErrorName(code));
    // A frame ended and flushed: the entry ends unless more frames follow.
    return code == 0 && input_.empty() && source_.exhausted();
  }

 private:
  ZSTD_DStream* stream_;
};

class Deflate64Decoder final : public Decoder {
 public:
  // The inflater pulls chunks through this callback, which captures the source by reference.
  explicit Deflate64Decoder(CompressedSource& source) : inflater_([&source] { return source.next(); }) {}
  Result<size_t> read(uint8_t* out, size_t capacity) override { return inflater_.read(out, capacity); }

 private:
  Deflate64Inflater inflater_;
};

}  // namespace

// The buffer is no larger than the range, so a small entry gets a small buffer. A zero-size range
// gets an empty buffer, and next returns an empty span at once.
CompressedSource::CompressedSource(int fd, uint64_t offset, uint64_t size)
    : fd_(fd), offset_(offset), remaining_(size), buffer_(static_cast<size_t>(std::min<uint64_t>(size, SOURCE_BUFFER_SIZE))) {}

Result<std::span<const uint8_t>> CompressedSource::next() {
  if (remaining_ == 0) return std::span<const uint8_t>();
  const size_t want = static_cast<size_t>(std::min<uint64_t>(remaining_, buffer_.size()));
  auto got = read_at(fd_, buffer_.data(), want, offset_);
  if (!got) return std::move(got).error();
  // A read of 0 bytes before the range is used up means the file is shorter than the entry claims.
  if (*got == 0) return make_error("Unexpected end of file");
  offset_ += *got;
  remaining_ -= *got;
  // The span points into buffer_ and is valid only until the next call.
  return std::span<const uint8_t>(buffer_.data(), *got);
}

Result<std::unique_ptr<Decoder>> make_decoder(uint16_t method, uint16_t flags, uint64_t uncompressed_size,
                                              CompressedSource& source) {
  switch (method) {
    case METHOD_STORED: return std::unique_ptr<Decoder>(new StoredDecoder(source));
    case METHOD_DEFLATE: return std::unique_ptr<Decoder>(new DeflateDecoder(source));
    case METHOD_DEFLATE64: return std::unique_ptr<Decoder>(new Deflate64Decoder(source));
    case METHOD_BZIP2: return std::unique_ptr<Decoder>(new Bzip2Decoder(source));
    // The flag decides whether the LZMA stream ends with a marker or after the declared
    // uncompressed size.
    case METHOD_LZMA:
      return std::unique_ptr<Decoder>(
          new LzmaDecoder(source, (flags & FLAG_LZMA_END_MARKER) != 0, uncompressed_size));
    // Both method numbers use the same Zstandard decoder.
    case METHOD_ZSTD:
    case METHOD_ZSTD_OLD: return std::unique_ptr<Decoder>(new ZstdDecoder(source));
    default: return unsupported_archive("Compression method not supported");
  }
}

}  // namespace trevanquil::zip
