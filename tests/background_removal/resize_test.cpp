/*
 * Checks the resize and mask steps against tiny images whose expected bytes can be worked out by
 * hand. The cases cover colour interpolation, the order of the size checks and conversion of other
 * layouts to 8-bit RGBA. They also cover premultiplied alpha, 16-bit scaling, and how a float
 * plane is stretched into an 8-bit mask that replaces the source alpha.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/background_removal/pipeline.h"
#include "image/background_removal/resize.h"
#include "model_fixture.h"

using namespace trevanquil;
using trevanquil::test::make_image;

TEST(BackgroundResize, BlackAndWhiteStretchedToFourPixelsGivesTheBilinearGreys) {
  const auto image = make_image(2, 1, PixelLayout::Rgba8, [](uint32_t x, uint32_t, unsigned c) {
    return c == 3 ? 255 : x * 255;
  });
  auto resized = resize_image(image, 4, 1);
  ASSERT_TRUE(resized.ok());
  // 64 and 191 are 63.75 and 191.25 rounded, a quarter and three quarters of the way from 0 to
  // 255; the outer pixels keep the source values.
  EXPECT_EQ(*resized, (std::vector<uint8_t>{0, 0, 0, 255, 64, 64, 64, 255, 191, 191, 191, 255, 255, 255, 255, 255}));
}

// Source width is checked before source height, then target width before target height, so the 0x0
// target reports its width.
TEST(BackgroundResize, EmptySizesAreRefusedInTheirOrder) {
  const DecodedImage empty_width = make_image(0, 3, PixelLayout::Rgb8, [](auto...) { return 0; });
  const DecodedImage empty_height = make_image(3, 0, PixelLayout::Rgb8, [](auto...) { return 0; });
  const DecodedImage one = make_image(1, 1, PixelLayout::Rgb8, [](auto...) { return 9; });
  EXPECT_EQ(resize_image(empty_width, 4, 4).message(), "Incorrect image width");
  EXPECT_EQ(resize_image(empty_height, 4, 4).message(), "Incorrect image height");
  EXPECT_EQ(resize_image(one, 0, 0).message(), "Incorrect target image width");
  EXPECT_EQ(resize_image(one, 4, 0).message(), "Incorrect target image height");
}

TEST(BackgroundResize, OnePixelFillsTheWholeTargetAndGreyBecomesRgb) {
  const auto grey = make_image(1, 1, PixelLayout::GreyAlpha8, [](uint32_t, uint32_t, unsigned c) {
    return c == 0 ? 200 : 255;
  });
  auto resized = resize_image(grey, 8, 5);
  ASSERT_TRUE(resized.ok());
  // The output always has four bytes per pixel, here 8*5*4 = 160 bytes.
  ASSERT_EQ(resized->size(), 8u * 5 * 4);
  for (size_t i = 0; i < resized->size(); i += 4) {
    EXPECT_EQ((*resized)[i], 200);
    EXPECT_EQ((*resized)[i + 1], 200);
    EXPECT_EQ((*resized)[i + 2], 200);
    EXPECT_EQ((*resized)[i + 3], 255);
  }
}

TEST(BackgroundResize, TransparentPixelsBecomeBlackAndSameSizeOnlyRoundTripsAlpha) {
  // Colour under alpha 0 is lost by the premultiply; half-transparent colour survives
  // the premultiply and divide up to rounding.
  const auto image = make_image(2, 2, PixelLayout::Rgba8, [](uint32_t x, uint32_t, unsigned c) {
    if (c == 3) return x == 0 ? 0 : 128;
    return 200;
  });
  auto same = resize_image(image, 2, 2);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ((*same)[0], 0);
  EXPECT_EQ((*same)[3], 0);
  EXPECT_NEAR((*same)[4], 200, 1);
  // Alpha 128 itself comes back exactly; only the colour is subject to rounding.
  EXPECT_EQ((*same)[7], 128);
}

TEST(BackgroundResize, SixteenBitInputGivesEightBitColours) {
  DecodedImage image;
  image.width = 1;
  image.height = 1;
  image.layout = PixelLayout::Rgb16;
  const uint16_t samples[3] = {65535, 0, 32896};
  // The samples are copied as raw bytes in native byte order, six bytes for one RGB16 pixel.
  image.pixels.assign(reinterpret_cast<const uint8_t*>(samples), reinterpret_cast<const uint8_t*>(samples) + 6);
  auto resized = resize_image(image, 1, 1);
  ASSERT_TRUE(resized.ok());
  // 65535 is 255*257 and 32896 is 128*257, so they become 255 and 128; the missing alpha becomes
  // 255.
  EXPECT_EQ(*resized, (std::vector<uint8_t>{255, 0, 128, 255}));
}

TEST(BackgroundMask, StretchesToTheFullRangeAndTruncates) {
  const std::vector<float> plane = {-2.0f, 0.0f, 2.0f, 1.998f};
  auto mask = normalise_mask(plane.data(), plane.size());
  ASSERT_TRUE(mask.ok());
  // The range -2..2 is stretched to 0..255: 0 gives 2/4*255 = 127.5, truncated to 127, and 1.998
  // gives about 254.87, truncated to 254.
  EXPECT_EQ(*mask, (std::vector<uint8_t>{0, 127, 255, 254}));
}

TEST(BackgroundMask, FlatPlaneIsFullyTransparentAndNaNOrEmptyFail) {
  const std::vector<float> flat(16, 0.25f);
  // When all values are equal there is no range to stretch, and the mask is all zero.
  EXPECT_EQ(*normalise_mask(flat.data(), flat.size()), std::vector<uint8_t>(16, 0));
  const std::vector<float> with_nan = {0.0f, std::nanf(""), 1.0f};
  EXPECT_FALSE(normalise_mask(with_nan.data(), with_nan.size()).ok());
  // An empty plane is refused, with exactly this message text.
  EXPECT_EQ(normalise_mask(nullptr, 0).message(), "Should be OK");
}

TEST(BackgroundMask, AlphaComesFromTheMaskNotTheSource) {
  const auto source = make_image(2, 1, PixelLayout::Rgba8, [](uint32_t x, uint32_t, unsigned c) {
    return c == 3 ? 7 : 10 * (x + 1) + c;
  });
  // Source alpha 7 is replaced by the mask values 255 and 3, while the colours pass through
  // unchanged.
  const auto result = apply_alpha_mask(source, {255, 3});
  EXPECT_EQ(result.layout, PixelLayout::Rgba8);
  EXPECT_EQ(result.pixels, (std::vector<uint8_t>{10, 11, 12, 255, 20, 21, 22, 3}));
}
