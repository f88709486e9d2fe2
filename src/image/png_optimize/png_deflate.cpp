#include "image/png_optimize/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace trevanquil::png {
namespace {

constexpr size_t STEP = size_t{1} << 20;

class Inflater {
 public:
  explicit Inflater(std::string_view input) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream_.avail_in = 0;
    remaining_ = input.size();
    ok_ = inflateInit(&stream_) == Z_OK;
  }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool ok() const { return ok_; }

  // Fills out[0..size) further; answers the zlib code of the last step.
  int fill(uint8_t* out, size_t size, size_t& produced) {
    int code = Z_OK;
    while (produced < size) {
      if (stream_.avail_in == 0 && remaining_ > 0) {
        const size_t take = std::min<size_t>(remaining_, 1u << 30);
        stream_.avail_in = static_cast<uInt>(take);
        remaining_ -= take;
      }
      const size_t room = std::min<size_t>(size - produced, 1u << 30);
      stream_.next_out = out + produced;
      stream_.avail_out = static_cast<uInt>(room);
      code = inflate(&stream_, Z_NO_FLUSH);
      produced += room - stream_.avail_out;
      if (code != Z_OK) return code;
      if (stream_.avail_in == 0 && remaining_ == 0 && stream_.avail_out != 0) return Z_BUF_ERROR;
    }
    return code;
  }

  std::string message() const { return stream_.msg ? stream_.msg : "unknown error"; }
  // Input bytes not consumed yet (after the end of the stream: bytes that follow it).
  size_t input_left() const { return stream_.avail_in + remaining_; }

 private:
  z_stream stream_{};
  size_t remaining_ = 0;
  bool ok_ = false;
};

}  // namespace

Result<std::vector<uint8_t>> inflate_image_data(std::string_view input, uint64_t expected) {
  Inflater inflater(input);
  if (!inflater.ok()) return make_error("Failed to set up decompression");
  std::vector<uint8_t> out;
  size_t produced = 0;
  while (produced < expected) {
    // Grow with the data found, so a huge claimed size costs nothing until it is real.
    out.resize(static_cast<size_t>(std::min<uint64_t>(expected, std::max<uint64_t>(STEP, out.size() * 2))));
    const int code = inflater.fill(out.data(), out.size(), produced);
    if (produced >= expected) break;
    if (code == Z_STREAM_END || code == Z_BUF_ERROR) {
      return make_error("Missing data in the file; the file is truncated");
    }
    if (code != Z_OK) return make_error("Invalid compressed image data: " + inflater.message());
  }
  return out;
}

Result<std::string> inflate_whole(std::string_view input, uint64_t limit) {
  Inflater inflater(input);
  if (!inflater.ok()) return make_error("Failed to set up decompression");
  std::string out;
  size_t produced = 0;
  for (;;) {
    if (produced == out.size()) {
      if (out.size() > limit) return make_error("Compressed chunk too large");
      out.resize(std::max<size_t>(4096, out.size() * 2));
    }
    const int code = inflater.fill(reinterpret_cast<uint8_t*>(out.data()), out.size(), produced);
    if (code == Z_STREAM_END) break;
    if (code == Z_BUF_ERROR && produced < out.size()) return make_error("Compressed chunk truncated");
    if (code != Z_OK && code != Z_BUF_ERROR) return make_error("Invalid compressed chunk: " + inflater.message());
  }
  if (produced > limit) return make_error("Compressed chunk too large");
  out.resize(produced);
  return out;
}

bool is_exact_stream(std::string_view input, uint64_t expected) {
  Inflater inflater(input);
  if (!inflater.ok()) return false;
  std::vector<uint8_t> scratch(static_cast<size_t>(std::min<uint64_t>(STEP, expected + 1)));
  uint64_t total = 0;
  for (;;) {
    size_t produced = 0;
    const int code = inflater.fill(scratch.data(), scratch.size(), produced);
    total += produced;
    if (code == Z_STREAM_END) return total == expected && inflater.input_left() == 0;
    if (code != Z_OK || total > expected) return false;
  }
}

namespace {

// A compressor per level and thread: those of the high levels are large, and a file is
// compressed many times.
libdeflate_compressor* compressor_for(int level) {
  using Owned = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;
  thread_local std::vector<Owned> compressors;
  const size_t slot = static_cast<size_t>(level);
  while (compressors.size() <= slot) compressors.emplace_back(nullptr, &libdeflate_free_compressor);
  if (!compressors[slot]) compressors[slot].reset(libdeflate_alloc_compressor(level));
  if (!compressors[slot]) throw std::bad_alloc();
  return compressors[slot].get();
}

}  // namespace

std::string zlib_compress(const uint8_t* data, size_t size, int level) {
  libdeflate_compressor* compressor = compressor_for(level);
  std::string out(libdeflate_zlib_compress_bound(compressor, size), '\0');
  const size_t written = libdeflate_zlib_compress(compressor, data, size, out.data(), out.size());
  out.resize(written);
  return out;
}

}  // namespace trevanquil::png
