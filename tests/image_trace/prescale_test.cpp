/*
 * Tests prescaled_size, which chooses the size an image is shrunk to before tracing, and
 * resample_lanczos3. The resampler is called with 8-bit, 16-bit and float buffers and any channel
 * count; its arguments are source, width, height, channels, new width and new height. It returns a
 * buffer of new width x new height x channels values.
 */
#include "image/trace/prescale.h"

#include <gtest/gtest.h>

namespace trevanquil::trace {
namespace {

TEST(PrescaleTest, SizesFollowTheBoxRule) {
  struct Case {
    uint32_t width, height, new_width, new_height;
  };
  // Literal expectations. Sizes up to 1024 on both sides are kept (1024 x 1024, 1024 x 7, 1 x 1),
  // while 2000 x 1000 becomes 1024 x 512 and 4096 x 4096 becomes 1024 x 1024.
  const Case cases[] = {
      {3000, 1000, 1023, 341}, {1025, 10, 923, 9},    {1025, 1024, 1024, 1023}, {2000, 1000, 1024, 512},
      {500, 2000, 256, 1024},  {10, 1025, 9, 923},    {1024, 1024, 1024, 1024}, {1024, 7, 1024, 7},
      {1, 1, 1, 1},            {4096, 4096, 1024, 1024}, {1025, 1025, 1024, 1024},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prescaled_size(c.width, c.height), (PixelSize{c.new_width, c.new_height}))
        << c.width << " x " << c.height;
  }
}

TEST(PrescaleTest, VeryThinImageStaysAtLeastOnePixel) {
  // Scaling a 5000-wide row straight down to 1024 wide would give about 0.2 rows, so the height
  // must not round to zero.
  PixelSize size = prescaled_size(5000, 1);
  EXPECT_GE(size.width, 1u);
  EXPECT_GE(size.height, 1u);
}

TEST(PrescaleTest, FlatPictureStaysFlatInEveryLayout) {
  std::vector<uint8_t> bytes(40 * 30 * 4);
  // Every pixel is (40, 41, 42, 255).
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 4 == 3 ? 255 : 40 + i % 4);
  std::vector<uint8_t> small = resample_lanczos3(bytes, 40, 30, 4, 13, 7);
  ASSERT_EQ(small.size(), size_t(13 * 7 * 4));
  // Each output byte must equal the matching channel of the flat input, which holds only when the
  // filter weights sum to one.
  for (size_t i = 0; i < small.size(); ++i) EXPECT_EQ(small[i], bytes[i % 4]) << i;

  std::vector<uint16_t> words(9 * 5, 50000);
  // The image is widened from 9 to 20 and shortened from 5 to 3 in the same call, on one 16-bit
  // channel.
  std::vector<uint16_t> wide = resample_lanczos3(words, 9, 5, 1, 20, 3);
  ASSERT_EQ(wide.size(), size_t(20 * 3));
  for (uint16_t v : wide) EXPECT_EQ(v, 50000);

  std::vector<float> floats(8 * 8 * 3, 0.25f);
  std::vector<float> scaled = resample_lanczos3(floats, 8, 8, 3, 3, 5);
  ASSERT_EQ(scaled.size(), size_t(3 * 5 * 3));
  // The 1e-5 tolerance allows for rounding in summed float weights.
  for (float v : scaled) EXPECT_NEAR(v, 0.25f, 1e-5);
}

TEST(PrescaleTest, HalvingKeepsAnEdgeAndClampsRinging) {
  // Left half black, right half white: the overshoot of the filter must stay within 0..255.
  uint32_t width = 64, height = 4;
  std::vector<uint8_t> grey(width * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) grey[y * width + x] = x < width / 2 ? 0 : 255;
  // The 64 x 4 image is halved to 32 x 2; half[0] to half[31] form the first output row, with the
  // edge at column 16.
  std::vector<uint8_t> half = resample_lanczos3(grey, width, height, 1, 32, 2);
  // Lanczos overshoot past 0 and 255 near the edge must be clamped, so the far ends stay exactly
  // black and white.
  EXPECT_EQ(half[0], 0);
  EXPECT_EQ(half[31], 255);
  // Columns 14 and 17 sit beside the edge, yet the edge must stay sharp.
  EXPECT_LT(half[14], 20);
  EXPECT_GT(half[17], 235);
}

}  // namespace
}  // namespace trevanquil::trace
