// Netpbm files: P1 to P6 (bitmap, greymap, pixmap, as text or binary) and P7 (PAM).
// Samples are scaled from the file's maximum value to the full 8-bit range, or the full
// 16-bit range when the maximum is above 255; bitmaps read 1 as black.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

Error pnm_error(const std::string& what) { return make_error("Format error decoding PNM: " + what); }

// A single cursor over the bytes after the magic number. Every method moves the same position, so
// the header and then any text samples are read in order, and rest() gives the binary raster from
// wherever the header stopped.
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view bytes) : bytes_(bytes) {}

  // The next whitespace-separated token, skipping comments.
  std::string_view token() {
    // A token may follow any mix of whitespace and # comments. An empty result therefore means the
    // input has ended.
    skip_space_and_comments();
    const size_t start = at_;
    while (at_ < bytes_.size() && !is_space(bytes_[at_]) && bytes_[at_] != '#') ++at_;
    return bytes_.substr(start, at_ - start);
  }

  // Accepts plain decimal digits only, with no sign. The 10-digit cap keeps the 64-bit sum from
  // overflowing before the UINT32_MAX check; 4294967296 has 10 digits and is refused at that
  // check.
  std::optional<uint32_t> number() {
    const std::string_view text = token();
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
  }

  // The rest of the current line (for PAM headers), without its line end.
  std::string_view line() {
    // Used after ENDHDR and TUPLTYPE. Whatever follows the keyword on that line is dropped.
    const size_t end = bytes_.find('\n', at_);
    const size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    const std::string_view text = bytes_.substr(at_, stop - at_);
    // Steps past the newline, so binary samples after ENDHDR begin on the next byte. With no
    // newline, the cursor stops at the end.
    at_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return text;
  }

  // Binary rasters start after exactly one whitespace character.
  bool skip_one_space() {
    // Only one character is consumed, because a raster whose first byte has a whitespace value
    // must not lose it.
    if (at_ >= bytes_.size() || !is_space(bytes_[at_])) return false;
    ++at_;
    return true;
  }

  // A comment runs up to the newline, and the next pass consumes the newline as whitespace.
  void skip_space_and_comments() {
    while (at_ < bytes_.size()) {
      if (is_space(bytes_[at_])) {
        ++at_;
      } else if (bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
      } else {
        break;
      }
    }
  }

  // Clamped, so advancing past the data leaves rest() empty instead of out of range.
  void advance(size_t count) { at_ = std::min(bytes_.size(), at_ + count); }
  std::string_view rest() const { return bytes_.substr(at_); }

 private:
  // The six characters are tested directly, so no locale setting changes how the header is split.
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
  std::string_view bytes_;
  size_t at_ = 0;
};

// The defaults fit a P1/P4 bitmap: one channel with maximum 1.
struct Shape {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned channels = 1;
  uint32_t max_value = 1;
  bool bitmap = false;  // 1 means black
};

// A maximum above 255 selects the 16-bit layouts, matching two-byte binary samples. Channel counts
// outside 1 to 4 are refused before this call, so default means 4.
PixelLayout layout_of(const Shape& shape) {
  const bool wide = shape.max_value > 255;
  switch (shape.channels) {
    case 1: return wide ? PixelLayout::Grey16 : PixelLayout::Grey8;
    case 2: return wide ? PixelLayout::GreyAlpha16 : PixelLayout::GreyAlpha8;
    case 3: return wide ? PixelLayout::Rgb16 : PixelLayout::Rgb8;
    default: return wide ? PixelLayout::Rgba16 : PixelLayout::Rgba8;
  }
}

// Rescales with rounding to nearest. With maximum 15, value 7 becomes (7×255+7)/15 = 119. With
// maximum 1000, value 500 becomes (500×65535+500)/1000 = 32768.
void store_sample(DecodedImage& image, uint64_t index, uint32_t value, const Shape& shape) {
  if (shape.bitmap) {
    // Bitmaps invert: 1 is stored as black (0) and 0 as white (255).
    image.pixels[index] = value ? 0 : 255;
  } else if (shape.max_value > 255) {
    const auto scaled = static_cast<uint16_t>((uint64_t{value} * 65535 + shape.max_value / 2) / shape.max_value);
    // Written in the machine's byte order at byte 2×index.
    std::memcpy(&image.pixels[index * 2], &scaled, 2);
  } else {
    image.pixels[index] = static_cast<uint8_t>((value * 255u + shape.max_value / 2) / shape.max_value);
  }
}

// Samples are stored in file order with channels interleaved, so i is both the sample count and
// the storage slot. The image is taken by value and handed back through the Result.
Result<DecodedImage> read_text_samples(HeaderReader& reader, const Shape& shape, DecodedImage image) {
  const uint64_t count = uint64_t{shape.width} * shape.height * shape.channels;
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t value = 0;
    if (shape.bitmap) {
      // Bitmap digits need no separator: "0110" is four pixels.
      reader.skip_space_and_comments();
      const std::string_view rest = reader.rest();
      // Text that ends before the last pixel is an error, not a short image.
      if (rest.empty() || (rest[0] != '0' && rest[0] != '1')) return pnm_error("the image data is incomplete");
      value = rest[0] == '1';
      reader.advance(1);
    } else {
      const auto number = reader.number();
      // Refusing values above the maximum keeps the scaled result within 8 or 16 bits.
      if (!number || *number > shape.max_value) return pnm_error("invalid or missing sample");
      value = *number;
    }
    store_sample(image, i, value, shape);
  }
  return image;
}

// Lengths are checked before the loop, so it never reads past the data. Bytes after the raster are
// ignored.
Result<DecodedImage> read_binary_samples(HeaderReader& reader, const Shape& shape, DecodedImage image) {
  const std::string_view data = reader.rest();
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  // P4 rows are padded to whole bytes: width 10 needs 2 bytes per row, so 3 rows need 6 bytes.
  if (shape.bitmap && data.size() < uint64_t{(shape.width + 7u) / 8u} * shape.height) {
    return pnm_error("the image data is incomplete");
  }
  const uint64_t count = uint64_t{shape.width} * shape.height * shape.channels;
  const unsigned sample_bytes = shape.max_value > 255 ? 2 : 1;
  if (!shape.bitmap && data.size() < count * sample_bytes) return pnm_error("the image data is incomplete");
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t value = 0;
    if (shape.bitmap) {
      const uint64_t row = i / shape.width, column = i % shape.width;
      // Because of the row padding, the bit position is not simply i. For width 10, i=12 is row 1,
      // column 2, which is byte 2, bit 5.
      const uint64_t byte = row * ((shape.width + 7u) / 8u) + column / 8;
      value = (in[byte] >> (7 - column % 8)) & 1u;
    } else if (sample_bytes == 2) {
      // Two-byte samples are big-endian.
      value = (uint32_t{in[i * 2]} << 8) | in[i * 2 + 1];
    } else {
      value = in[i];
    }
    if (value > shape.max_value) return pnm_error("sample above the maximum value");
    store_sample(image, i, value, shape);
  }
  return image;
}

// Reads keyword lines until ENDHDR. WIDTH, HEIGHT, DEPTH and MAXVAL must each appear, and a repeat
// overwrites the earlier value. TUPLTYPE is skipped, and any other keyword fails. The 1000-pass
// cap bounds a header that never ends.
Result<Shape> read_pam_header(HeaderReader& reader) {
  Shape shape;
  // Stays 0 until DEPTH is read; a DEPTH of 0 is refused later by the channel check.
  shape.channels = 0;
  bool have_width = false, have_height = false, have_depth = false, have_max = false;
  for (int lines = 0; lines < 1000; ++lines) {
    reader.skip_space_and_comments();
    const std::string_view key = reader.token();
    if (key == "ENDHDR") {
      reader.line();
      if (!have_width || !have_height || !have_depth || !have_max) return pnm_error("incomplete PAM header");
      return shape;
    }
    if (key == "TUPLTYPE") {
      reader.line();  // the depth alone decides the layout
      continue;
    }
    const auto value = reader.number();
    // The number is read before the keyword is matched, so an unknown keyword followed by a
    // non-number is reported as an invalid header.
    if (!value) return pnm_error("invalid PAM header");
    if (key == "WIDTH") have_width = true, shape.width = *value;
    else if (key == "HEIGHT") have_height = true, shape.height = *value;
    else if (key == "DEPTH") have_depth = true, shape.channels = *value;
    else if (key == "MAXVAL") have_max = true, shape.max_value = *value;
    else return pnm_error("unknown PAM header line");
  }
  return pnm_error("PAM header too long");
}

}  // namespace

// After the magic number, reads either the PAM header or the width, height and (except for
// bitmaps) the maximum value. It then checks the maximum and channel count for both paths. P1 to
// P3 are read as text, and P4 to P7 as binary.
Result<DecodedImage> decode_pnm(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '7') return pnm_error("invalid magic number");
  const char kind = bytes[1];
  HeaderReader reader(bytes.substr(2));
  Shape shape;
  if (kind == '7') {
    auto pam = read_pam_header(reader);
    if (!pam) return std::move(pam).error();
    shape = *pam;  // a black-and-white PAM stores 0 for black: plain samples, unlike P1 and P4
  } else {
    const auto width = reader.number();
    const auto height = reader.number();
    if (!width || !height) return pnm_error("invalid size");
    shape.width = *width;
    shape.height = *height;
    // P3 and P6 are RGB; P1, P2, P4 and P5 have one channel.
    shape.channels = (kind == '3' || kind == '6') ? 3 : 1;
    shape.bitmap = kind == '1' || kind == '4';
    if (!shape.bitmap) {
      const auto max_value = reader.number();
      if (!max_value) return pnm_error("invalid maximum value");
      shape.max_value = *max_value;
    }
    const bool binary = kind >= '4';
    // Text formats need no separator check, because each number read skips whitespace itself.
    if (binary && !reader.skip_one_space()) return pnm_error("missing space before the image data");
  }
  // Bitmaps keep the default maximum of 1, so only the other kinds can fail here.
  if (shape.max_value == 0 || shape.max_value > 65535) return pnm_error("invalid maximum value");
  if (shape.channels < 1 || shape.channels > 4) return pnm_error("unsupported number of channels");
  const PixelLayout layout = layout_of(shape);
  auto image = allocate_image(shape.width, shape.height, layout);
  if (!image) return image;
  // '7' falls through to the binary reader, like '4' to '6'.
  if (kind <= '3') return read_text_samples(reader, shape, std::move(*image));
  return read_binary_samples(reader, shape, std::move(*image));
}

}  // namespace trevanquil
