// OpenEXR through the OpenEXR library, as 32-bit float RGB, or RGBA when the file has an
// alpha channel (half and integer channels are widened). A luminance-only file fills red,
// green and blue from its Y channel. The header is read here first, so the library never
// sees a file whose pixels or tiles would break the decode budget.
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <Iex.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "image/codecs/byte_reader.h"
#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

// Serves the library's reads from the buffer in memory. A read past the end throws, which
// decode_exr turns into an error. read returns false once the last byte has been consumed.
class MemoryStream : public Imf::IStream {
 public:
  explicit MemoryStream(std::string_view bytes) : Imf::IStream("image"), bytes_(bytes) {}

  bool read(char c[], int n) override {
    if (n < 0 || position_ + static_cast<uint64_t>(n) > bytes_.size()) throw Iex::InputExc("Unexpected end of file.");
    std::memcpy(c, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += static_cast<uint64_t>(n);
    return position_ < bytes_.size();
  }
  uint64_t tellg() override { return position_; }
  void seekg(uint64_t position) override { position_ = position; }
  void clear() override {}

 private:
  std::string_view bytes_;
  uint64_t position_ = 0;
};

// Width and height are signed and 64-bit so that decode_exr can detect an empty, inverted or
// oversized data window. The tile sizes stay 0 when no tiles attribute is found.
struct HeaderFacts {
  int64_t width = 0;
  int64_t height = 0;
  uint64_t tile_width = 0;
  uint64_t tile_height = 0;
  bool alpha = false;
  bool colour = false;
  bool luminance = false;
};

int32_t little_int32(const char* p) { return static_cast<int32_t>(load_le32(p)); }

// Reads the attributes of the first header that decide memory: data window, tiles and
// channel names. Anything malformed is left for the library to report.
std::optional<HeaderFacts> peek_header(std::string_view bytes) {
  // After the four magic bytes, the 4-byte version field is skipped. The loop then walks
  // attributes (a name, a type, a 32-bit little-endian size and the value) until it reaches an
  // empty name.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x76\x2f\x31\x01", 4) != 0) return std::nullopt;
  HeaderFacts facts;
  bool have_window = false;
  size_t at = 8;
  auto read_text = [&](std::string& out) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) return false;
    out.assign(bytes.substr(at, end - at));
    at = end + 1;
    return true;
  };
  for (;;) {
    std::string name, type;
    if (!read_text(name)) return std::nullopt;
    if (name.empty()) break;
    if (!read_text(type) || at + 4 > bytes.size()) return std::nullopt;
    const int32_t size = little_int32(bytes.data() + at);
    at += 4;
    // A negative size, or a value running past the buffer, refuses the file before the library
    // ever reads it.
    if (size < 0 || at + static_cast<size_t>(size) > bytes.size()) return std::nullopt;
    const std::string_view value = bytes.substr(at, static_cast<size_t>(size));
    if (name == "dataWindow" && type == "box2i" && size == 16) {
      const int64_t x0 = little_int32(value.data()), y0 = little_int32(value.data() + 4);
      const int64_t x1 = little_int32(value.data() + 8), y1 = little_int32(value.data() + 12);
      // The window bounds are inclusive, so x0 0 and x1 99 give width 100. In 64 bits, x0
      // -2147483648 with x1 2147483647 gives 4294967296, which decode_exr rejects.
      facts.width = x1 - x0 + 1;
      facts.height = y1 - y0 + 1;
      have_window = true;
    } else if (name == "tiles" && type == "tiledesc" && size >= 8) {
      facts.tile_width = static_cast<uint32_t>(little_int32(value.data()));
      facts.tile_height = static_cast<uint32_t>(little_int32(value.data() + 4));
    } else if (name == "channels" && type == "chlist") {
      size_t offset = 0;
      while (offset < value.size() && value[offset] != '\0') {
        const size_t end = value.find('\0', offset);
        if (end == std::string_view::npos) break;
        const std::string_view channel = value.substr(offset, end - offset);
        facts.alpha |= channel == "A";
        facts.colour |= channel == "R" || channel == "G" || channel == "B";
        facts.luminance |= channel == "Y";
        // Each channel name is followed by 16 bytes of channel description, skipped here. An empty
        // name ends the list.
        offset = end + 1 + 16;
      }
    }
    at += static_cast<size_t>(size);
  }
  if (!have_window) return std::nullopt;
  return facts;
}

Result<DecodedImage> read_pixels(Imf::InputFile& file, const HeaderFacts& facts) {
  const Imath::Box2i window = file.header().dataWindow();
  auto image = allocate_image(static_cast<uint32_t>(facts.width), static_cast<uint32_t>(facts.height),
                              facts.alpha ? PixelLayout::Rgba32F : PixelLayout::Rgb32F);
  if (!image) return image;
  const size_t channels = facts.alpha ? 4 : 3;
  const size_t x_stride = channels * sizeof(float);
  // Rows are packed at the image's width. The slices are made with the data window, so the library
  // offsets base by the window's corner and writes pixel (min.x, min.y) at base.
  const size_t y_stride = x_stride * image->width;
  auto* base = reinterpret_cast<char*>(image->pixels.data());
  Imf::FrameBuffer frame;
  if (facts.colour) {
    frame.insert("R", Imf::Slice::Make(Imf::FLOAT, base, window, x_stride, y_stride));
    frame.insert("G", Imf::Slice::Make(Imf::FLOAT, base + sizeof(float), window, x_stride, y_stride));
    frame.insert("B", Imf::Slice::Make(Imf::FLOAT, base + 2 * sizeof(float), window, x_stride, y_stride));
  } else {
    frame.insert("Y", Imf::Slice::Make(Imf::FLOAT, base, window, x_stride, y_stride));
  }
  // Alpha goes in the fourth float of each pixel and is sliced only when the file has an A
  // channel.
  if (facts.alpha) frame.insert("A", Imf::Slice::Make(Imf::FLOAT, base + 3 * sizeof(float), window, x_stride, y_stride, 1, 1, 1.0));
  file.setFrameBuffer(frame);
  // One call reads every scanline of the window, on the single thread requested when the file was
  // opened.
  file.readPixels(window.min.y, window.max.y);
  // A luminance file was read into the red slot only, so Y is copied to green and blue here.
  if (!facts.colour) {
    auto* samples = reinterpret_cast<float*>(base);
    const size_t count = static_cast<size_t>(image->width) * image->height;
    for (size_t i = 0; i < count; ++i) samples[i * channels + 1] = samples[i * channels + 2] = samples[i * channels];
  }
  return image;
}

}  // namespace

Result<DecodedImage> decode_exr(std::string_view bytes) {
  const auto facts = peek_header(bytes);
  if (!facts) return make_error("Format error decoding OpenEXR: not a valid OpenEXR header");
  // Rejects empty, inverted or oversized windows before read_pixels casts the size to uint32_t.
  if (facts->width <= 0 || facts->height <= 0 || facts->width > UINT32_MAX || facts->height > UINT32_MAX) {
    return make_error("Format error decoding OpenEXR: invalid data window");
  }
  // The budget is 16 or 12 bytes per pixel: four or three 32-bit floats.
  if (auto budget = check_decode_budget(facts->width, facts->height, facts->alpha ? 16 : 12); !budget) {
    return std::move(budget).error();
  }
  // The library reserves a whole tile per channel at once, at most 4 float channels.
  if (auto budget = check_decode_budget(facts->tile_width, facts->tile_height, 16); !budget) {
    return std::move(budget).error();
  }
  // Checked after the budgets, so a file with neither R, G, B nor Y fails without opening the
  // library.
  if (!facts->colour && !facts->luminance) return make_error("Format error decoding OpenEXR: no colour channels");
  try {
    MemoryStream stream(bytes);
    Imf::InputFile file(stream, 1);
    return read_pixels(file, *facts);
  } catch (const std::exception& error) {
    return make_error(std::string("Format error decoding OpenEXR: ") + error.what());
  }
}

}  // namespace trevanquil
