// The resize and alpha steps read every 8-bit layout straight from its rows; each layout
// must give exactly what its 8-bit RGBA form gives, and the filter must stay bit-exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/background_removal/pipeline.h"
#include "image/background_removal/resize.h"
#include "model_fixture.h"

using namespace trevanquil;
using trevanquil::test::make_image;

namespace {

// Deterministic, uneven sample values, including alpha 0 and 255.
uint8_t noise(uint32_t x, uint32_t y, unsigned c) {
  // Mixes the coordinates and channel, then keeps the top byte, so the same (x, y, c) always
  // yields the same value; the plane and mask builders below reuse it.
  uint32_t v = (x * 73856093u) ^ (y * 19349663u) ^ (c * 83492791u);
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return static_cast<uint8_t>(v >> 24);
}

// Xors each byte into the 64-bit state, then multiplies; unsigned wrap-around keeps the
// fingerprint defined for any length.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

struct Size {
  uint32_t width;
  uint32_t height;
};

// Targets from the 37x23 source: shrink both axes, grow both, grow only the height (37x50), shrink
// only the width (11x23), keep the size, a single pixel, and a wide strip of 3 rows.
constexpr Size TARGETS[] = {{11, 7}, {80, 50}, {37, 50}, {11, 23}, {37, 23}, {1, 1}, {200, 3}};

}  // namespace

TEST(BackgroundResizeLayouts, EveryEightBitLayoutMatchesItsRgbaForm) {
  // Rgb16 and Rgba32F are included too; they are built with wider samples and compared against
  // their own to_rgba8 form.
  for (PixelLayout layout : {PixelLayout::Grey8, PixelLayout::GreyAlpha8, PixelLayout::Rgb8, PixelLayout::Rgba8,
                             PixelLayout::Rgb16, PixelLayout::Rgba32F}) {
    DecodedImage image = make_image(37, 23, PixelLayout::Rgba8, noise);
    if (layout != PixelLayout::Rgba8) {
      image = make_image(37, 23, layout, noise);
      // For layouts with more than one byte per channel, the buffer is resized to the layout's
      // full size and filled with i*37 mod 61, so every byte is set.
      if (bytes_per_channel(layout) > 1) {
        // Wider samples: reuse the noise bytes as raw sample bytes.
        image.pixels.resize(static_cast<size_t>(37) * 23 * bytes_per_pixel(layout));
        for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i * 37 % 61);
      }
    }
    // The RGBA8 conversion is the reference: resizing the original layout must give the same bytes
    // as resizing this.
    const DecodedImage rgba = to_rgba8(image);
    for (const Size target : TARGETS) {
      SCOPED_TRACE(std::string(layout_name(layout)) + " to " + std::to_string(target.width) + "x" +
                   std::to_string(target.height));
      auto direct = resize_image(image, target.width, target.height);
      auto via_rgba = resize_image(rgba, target.width, target.height);
      ASSERT_TRUE(direct.ok());
      ASSERT_TRUE(via_rgba.ok());
      EXPECT_EQ(*direct, *via_rgba);
    }
    // The cast wraps i*7 modulo 256, for example i=37 gives 259 and so 3, which gives varied mask
    // values.
    std::vector<uint8_t> mask(static_cast<size_t>(37) * 23);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 7);
    // apply_alpha_mask must equal the RGBA8 form with each alpha replaced by the matching mask
    // byte.
    const DecodedImage masked = apply_alpha_mask(image, mask);
    std::vector<uint8_t> expected = rgba.pixels;
    for (size_t i = 0; i < mask.size(); ++i) expected[i * 4 + 3] = mask[i];
    EXPECT_EQ(masked.pixels, expected) << layout_name(layout);
  }
}

TEST(BackgroundResizeLayouts, FilterResultsStayBitExact) {
  // Fingerprints of results from the straightforward full-image implementation; any
  // change in rounding, tap windows or pass order changes them.
  const DecodedImage image = make_image(37, 23, PixelLayout::Rgba8, noise);
  std::vector<uint8_t> plane(static_cast<size_t>(37) * 23);
  // A grey plane of the same 37x23 size, filled from noise with y fixed at 5.
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = noise(static_cast<uint32_t>(i), 5, 0);
  struct Expected {
    Size target;
    uint64_t rgba;
    uint64_t grey;
  };
  const Expected cases[] = {
      {{11, 7}, 0xc8dbfc0777bb7fb9ull, 0xf08c6a85072b2ee1ull},
      {{80, 50}, 0xabf923d4086e8020ull, 0x97a5427b40064ed4ull},
      {{37, 50}, 0x9ca58325116adb14ull, 0x523ccdfc00884053ull},
      {{11, 23}, 0x8747f1286dfa3e6eull, 0x1871ff54bd6222d8ull},
      {{37, 23}, 0xd01e9988413756faull, 0xa5c7da67b1b43422ull},
      {{1, 1}, 0xf775116b9a6ecb10ull, 0x44bcabd473cc1e19ull},
      {{200, 3}, 0x8c11d45f50a8d3c9ull, 0x348a839761cb5672ull},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.width) + "x" + std::to_string(c.target.height));
    auto rgba = resize_image(image, c.target.width, c.target.height);
    // resize_grey_plane is given the source size as well, because a plain byte vector carries no
    // dimensions.
    auto grey = resize_grey_plane(plane, 37, 23, c.target.width, c.target.height);
    ASSERT_TRUE(rgba.ok());
    ASSERT_TRUE(grey.ok());
    EXPECT_EQ(fnv1a(*rgba), c.rgba);
    EXPECT_EQ(fnv1a(*grey), c.grey);
  }
}

TEST(BackgroundResizeLayouts, MaskResizedRowByRowEqualsTheFullPlaneStep) {
  std::vector<uint8_t> mask(static_cast<size_t>(16) * 12);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = noise(static_cast<uint32_t>(i), 3, 1);
  // Relative to the 16x12 mask, these sizes grow, keep, mix (narrower but taller) and collapse to
  // one pixel.
  for (const Size size : {Size{37, 23}, Size{16, 12}, Size{5, 30}, Size{1, 1}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const DecodedImage source = make_image(size.width, size.height, PixelLayout::Rgb8, noise);
    // Reference path: resize the 16x12 mask to the source's size first, then apply it.
    auto full = resize_grey_plane(mask, 16, 12, size.width, size.height);
    // apply_resized_mask does the resize itself from the mask's own size and must match the
    // reference byte for byte.
    auto streamed = apply_resized_mask(source, mask, 16, 12);
    ASSERT_TRUE(full.ok());
    ASSERT_TRUE(streamed.ok());
    EXPECT_EQ(streamed->pixels, apply_alpha_mask(source, *full).pixels);
  }
  const DecodedImage source = make_image(4, 4, PixelLayout::Rgb8, noise);
  // A 16x13 plane would need 208 bytes but this one holds 192, so the call is refused.
  EXPECT_EQ(apply_resized_mask(source, mask, 16, 13).message(), "Mask plane is smaller than its size");
}
