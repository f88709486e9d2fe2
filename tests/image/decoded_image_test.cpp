/*
 * Tests two conversions. The first is the size check that refuses decodes whose width × height ×
 * bytes per pixel would exceed the memory limit. The second is to_rgba8, fed single pixels of each
 * layout built by one_pixel.
 */
#include "image/decoded_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace trevanquil {
namespace {

TEST(DecodeBudget, CountsInSixtyFourBitsWithoutWrapping) {
  // 8192 × 16384 × 4 is 536870912 bytes, exactly the limit, so it passes while one more column
  // fails. 65536 × 65536 × 4 is 2^34, which would wrap to zero in 32 bits. A zero side passes
  // however large the other side is.
  const struct {
    uint64_t width, height, bytes_per_pixel;
    bool ok;
  } cases[] = {
      {8192, 16384, 4, true},               // exactly 512 MiB
      {8193, 16384, 4, false},
      {20000, 20000, 4, false},
      {65536, 65536, 4, false},             // wraps to 0 in 32 bits
      {4294967295u, 4294967295u, 16, false}, // wraps in 64 bits when multiplied naively
      {1u << 31, 1, 1, false},
      {0, 4294967295u, 16, true},
      {100000, 1, 4, true},                 // no limit on a side by itself
  };
  for (const auto& c : cases) {
    const Status status = check_decode_budget(c.width, c.height, c.bytes_per_pixel);
    EXPECT_EQ(status.ok(), c.ok) << c.width << "x" << c.height << "x" << c.bytes_per_pixel;
    if (!status) {
      EXPECT_EQ(status.message(), "Memory limit exceeded");
    }
  }
}

// Samples are stored in host byte order at the width of the layout's channel: cast to 8 or 16
// bits, or written as a float.
DecodedImage one_pixel(PixelLayout layout, std::initializer_list<double> samples) {
  DecodedImage image;
  image.width = 1;
  image.height = 1;
  image.layout = layout;
  for (double sample : samples) {
    const size_t at = image.pixels.size();
    image.pixels.resize(at + bytes_per_channel(layout));
    if (bytes_per_channel(layout) == 1) {
      image.pixels[at] = static_cast<uint8_t>(sample);
    } else if (bytes_per_channel(layout) == 2) {
      const auto value = static_cast<uint16_t>(sample);
      std::memcpy(&image.pixels[at], &value, 2);
    } else {
      const auto value = static_cast<float>(sample);
      std::memcpy(&image.pixels[at], &value, 4);
    }
  }
  return image;
}

TEST(ToRgba8, EveryLayoutBecomesStraightRgba) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 16-bit samples are scaled by 1/257 with rounding, so 128 gives 0, 129 gives 1 and 32896 gives
  // 128. Floats are clamped to 0..1 and multiplied by 255 with rounding, so 0.5 gives 128, 0.25
  // gives 64, -1 gives 0, 7 gives 255 and NaN gives 0. Grey is copied to all three channels, and
  // missing alpha becomes 255.
  const struct {
    DecodedImage image;
    std::vector<uint8_t> rgba;
  } cases[] = {
      {one_pixel(PixelLayout::Grey8, {77}), {77, 77, 77, 255}},
      {one_pixel(PixelLayout::GreyAlpha8, {77, 10}), {77, 77, 77, 10}},
      {one_pixel(PixelLayout::Rgb8, {1, 2, 3}), {1, 2, 3, 255}},
      {one_pixel(PixelLayout::Rgba8, {1, 2, 3, 4}), {1, 2, 3, 4}},
      {one_pixel(PixelLayout::Grey16, {65535}), {255, 255, 255, 255}},
      {one_pixel(PixelLayout::GreyAlpha16, {257 * 128, 0}), {128, 128, 128, 0}},
      {one_pixel(PixelLayout::Rgb16, {0, 257, 65535}), {0, 1, 255, 255}},
      {one_pixel(PixelLayout::Rgba16, {128, 129, 32896, 65535}), {0, 1, 128, 255}},
      {one_pixel(PixelLayout::Rgb32F, {-1.0, 0.5, 7.0}), {0, 128, 255, 255}},
      {one_pixel(PixelLayout::Rgba32F, {nan, 1.0, 0.0, 0.25}), {0, 255, 0, 64}},
  };
  for (const auto& c : cases) {
    const DecodedImage rgba = to_rgba8(c.image);
    EXPECT_EQ(rgba.layout, PixelLayout::Rgba8);
    EXPECT_EQ(rgba.pixels, c.rgba) << layout_name(c.image.layout);
  }
}

}  // namespace
}  // namespace trevanquil
