#pragma once
// The tracer's input: 8-bit RGBA pixels, row by row, four bytes each.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trevanquil::trace {

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  size_t pixel_count() const { return size_t(width) * height; }
  const uint8_t* pixel(size_t index) const { return rgba.data() + index * 4; }
};

// A rectangle of pixels: [x0, x0 + width) x [y0, y0 + height).
struct PixelBox {
  uint32_t x0 = 0;
  uint32_t y0 = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

}  // namespace trevanquil::trace
