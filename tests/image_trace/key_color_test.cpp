/*
 * Tests the transparency key. should_key_transparent decides whether keying is needed at all.
 * find_unused_color picks the lowest colour that no visible pixel uses, and apply_key writes that
 * colour, made opaque, into the fully transparent pixels. Pictures are built with paint_image and
 * checked byte by byte in their RGBA buffers.
 */
#include "image/trace/key_color.h"

#include <gtest/gtest.h>

#include "trace_test_support.h"

namespace trevanquil::trace {
namespace {

using test::paint_image;
using test::Rgba;

TEST(KeyColorTest, KeyedOnlyWhenSomePixelIsFullyTransparent) {
  EXPECT_FALSE(should_key_transparent(paint_image(4, 4, [](uint32_t, uint32_t) { return Rgba{9, 9, 9, 255}; })));
  // Alpha 1 is nearly clear but not fully transparent, so no keying is needed.
  EXPECT_FALSE(should_key_transparent(paint_image(4, 4, [](uint32_t, uint32_t) { return Rgba{9, 9, 9, 1}; })));
  EXPECT_TRUE(should_key_transparent(
      paint_image(4, 4, [](uint32_t x, uint32_t y) { return Rgba{9, 9, 9, uint8_t(x == 3 && y == 3 ? 0 : 255)}; })));
}

TEST(KeyColorTest, LowestUnusedColourIgnoringTransparentPixels) {
  // Black and (0,0,1) are used; (0,0,2) is only under a transparent pixel.
  RgbaImage image = paint_image(3, 1, [](uint32_t x, uint32_t) {
    // Colours are ordered by their packed value: (0,0,0) and (0,0,1) are taken, so (0,0,2) is the
    // lowest free colour. The transparent pixel's own RGB does not count as used.
    return x == 0 ? Rgba{0, 0, 0, 255} : x == 1 ? Rgba{0, 0, 1, 10} : Rgba{0, 0, 2, 0};
  });
  Result<Rgb> key = find_unused_color(image);
  ASSERT_TRUE(key.ok());
  EXPECT_EQ(*key, (Rgb{0, 0, 2}));

  apply_key(image, *key);
  // Bytes 8 to 11 are the third pixel. After keying, its RGB is the key (0,0,2) and its alpha is
  // 255.
  EXPECT_EQ(image.rgba[8], 0);
  EXPECT_EQ(image.rgba[10], 2);
  EXPECT_EQ(image.rgba[11], 255);
  EXPECT_EQ(image.rgba[7], 10);  // partly transparent pixels are left alone
}

TEST(KeyColorTest, EveryColourTakenIsAnError) {
  // 4096 x 4096 pixels holding each of the 2^24 colours once.
  RgbaImage image{4096, 4096, std::vector<uint8_t>(size_t(4096) * 4096 * 4)};
  // Pixel c holds colour c, red from bits 16 to 23, so the 16,777,216 pixels cover every colour
  // exactly once in a 64 MiB buffer.
  for (uint32_t c = 0; c < (1u << 24); ++c) {
    uint8_t* p = image.rgba.data() + size_t(c) * 4;
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
    p[3] = 255;
  }
  Result<Rgb> key = find_unused_color(image);
  ASSERT_FALSE(key.ok());
  EXPECT_EQ(key.message(), "unable to find unused color in image to use as key");

  // Offset +3 is the alpha byte of the pixel holding colour 0x123456. Clearing it makes that
  // colour the only one free.
  image.rgba[size_t(0x123456) * 4 + 3] = 0;  // that colour is now free
  Result<Rgb> freed = find_unused_color(image);
  ASSERT_TRUE(freed.ok());
  EXPECT_EQ(*freed, (Rgb{0x12, 0x34, 0x56}));
}

}  // namespace
}  // namespace trevanquil::trace
