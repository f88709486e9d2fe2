// farbfeld: "farbfeld", width and height as big-endian 32-bit numbers, then 16-bit
// big-endian RGBA samples, row by row. Kept as 16-bit RGBA.
#include <cstring>

#include "image/codecs/byte_reader.h"
#include "image/codecs/codecs.h"

namespace trevanquil {

Result<DecodedImage> decode_farbfeld(std::string_view bytes) {
  if (bytes.size() < 16 || bytes.substr(0, 8) != "farbfeld") return make_error("Format error decoding farbfeld: invalid header");
  const uint32_t width = load_be32(bytes.data() + 8);
  const uint32_t height = load_be32(bytes.data() + 12);
  if (auto budget = check_decode_budget(width, height, 8); !budget) return std::move(budget).error();
  const uint64_t sample_count = uint64_t{width} * height * 4;
  if (!has_bytes(bytes, 16, sample_count * 2)) return make_error("Format error decoding farbfeld: the image data is incomplete");
  auto image = allocate_image(width, height, PixelLayout::Rgba16);
  if (!image) return image;
  const char* in = bytes.data() + 16;
  for (uint64_t i = 0; i < sample_count; ++i) {
    const auto* pair = reinterpret_cast<const unsigned char*>(in + i * 2);
    const uint16_t sample = static_cast<uint16_t>((pair[0] << 8) | pair[1]);
    std::memcpy(&image->pixels[i * 2], &sample, 2);
  }
  return image;
}

}  // namespace trevanquil
