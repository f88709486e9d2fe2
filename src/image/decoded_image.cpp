/*
 * Answers the PixelLayout queries, checks decode sizes against the memory budget, makes the
 * zero-filled images every decoder fills, and converts any layout to 8-bit RGBA. channel_count and
 * bytes_per_channel give bytes_per_pixel, which sizes both the budget check and the allocation.
 * row_to_rgba8 picks a sample type from the channel width and a fixed-channel loop from the
 * channel count, and to_rgba8 runs it once per row into a fresh image.
 */
#include "image/decoded_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace trevanquil {

unsigned channel_count(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8:
    case PixelLayout::Grey16: return 1;
    case PixelLayout::GreyAlpha8:
    case PixelLayout::GreyAlpha16: return 2;
    case PixelLayout::Rgb8:
    case PixelLayout::Rgb16:
    case PixelLayout::Rgb32F: return 3;
    case PixelLayout::Rgba8:
    case PixelLayout::Rgba16:
    case PixelLayout::Rgba32F: return 4;
  }
  // Reached only by a value that matches no case, which is counted as four channels.
  return 4;
}

unsigned bytes_per_channel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8:
    case PixelLayout::GreyAlpha8:
    case PixelLayout::Rgb8:
    case PixelLayout::Rgba8: return 1;
    case PixelLayout::Grey16:
    case PixelLayout::GreyAlpha16:
    case PixelLayout::Rgb16:
    case PixelLayout::Rgba16: return 2;
    case PixelLayout::Rgb32F:
    case PixelLayout::Rgba32F: return 4;
  }
  return 1;
}

bool has_alpha(PixelLayout layout) {
  const unsigned channels = channel_count(layout);
  return channels == 2 || channels == 4;
}

std::string_view layout_name(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8: return "Grey8";
    case PixelLayout::GreyAlpha8: return "GreyAlpha8";
    case PixelLayout::Rgb8: return "Rgb8";
    case PixelLayout::Rgba8: return "Rgba8";
    case PixelLayout::Grey16: return "Grey16";
    case PixelLayout::GreyAlpha16: return "GreyAlpha16";
    case PixelLayout::Rgb16: return "Rgb16";
    case PixelLayout::Rgba16: return "Rgba16";
    case PixelLayout::Rgb32F: return "Rgb32F";
    case PixelLayout::Rgba32F: return "Rgba32F";
  }
  return "unknown";
}

Status check_decode_budget(uint64_t width, uint64_t height, uint64_t bytes_per_pixel) {
  // Each factor is first checked against the limit on its own, so the products below
  // cannot wrap: both operands of a product are at most 2^29.
  if (width > MAX_DECODE_BYTES || height > MAX_DECODE_BYTES || bytes_per_pixel > MAX_DECODE_BYTES) {
    // An oversized factor fails only when no factor is 0, since a zero factor makes the product 0.
    // For example, width 2^40 with height 0 succeeds.
    if (width != 0 && height != 0 && bytes_per_pixel != 0) return make_error("Memory limit exceeded");
    return {};
  }
  const uint64_t row = width * bytes_per_pixel;
  // The same rule applies to the row: a row over the limit is accepted only when there are no
  // rows.
  if (row > MAX_DECODE_BYTES) return height == 0 ? Status{} : make_error("Memory limit exceeded");
  // For example, 20000 x 20000 at 4 bytes gives rows of 80000 bytes and 1.6e9 bytes in all, which
  // is over 536870912, so it fails.
  if (row * height > MAX_DECODE_BYTES) return make_error("Memory limit exceeded");
  return {};
}

Result<DecodedImage> allocate_image(uint32_t width, uint32_t height, PixelLayout layout) {
  // Every decoder makes its image here before it reads a pixel: a side of 0 would only
  // make later steps walk empty rows.
  if (width == 0 || height == 0) return make_error(fmt::format("Invalid image size: {}x{} has no pixels", width, height));
  if (auto budget = check_decode_budget(width, height, bytes_per_pixel(layout)); !budget) return std::move(budget).error();
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.layout = layout;
  // The budget check above holds this product to 512 MiB, so it fits in size_t.
  image.pixels.assign(static_cast<size_t>(width) * height * bytes_per_pixel(layout), 0);
  return image;
}

namespace {

// Scales 0..65535 to 0..255, rounding to nearest. 32768 gives (8355840 + 32767) / 65535 = 128, and
// 65535 gives 255. The arithmetic is unsigned and stays within 32 bits.
uint8_t from16(uint16_t value) { return static_cast<uint8_t>((value * 255u + 32767u) / 65535u); }

uint8_t from_float(float value) {
  // Negative values and NaN both fail `value > 0` and give 0, and 1 or more gives 255. For
  // example, 0.5 gives 127.5 + 0.5 = 128 after truncation.
  if (!(value > 0.0f)) return 0;  // NaN reads as 0
  if (value >= 1.0f) return 255;
  return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

// One row of `width` samples widened to RGBA; CHANNELS is fixed so the loop has no branches.
template <unsigned CHANNELS, class Sample, class ToByte>
void widen_row(const uint8_t* in, size_t width, uint8_t* __restrict out, ToByte to_byte) {
  for (size_t i = 0; i < width; ++i) {
    Sample s[CHANNELS];
    // memcpy reads samples of any width from the byte buffer whatever its alignment.
    std::memcpy(s, in + i * CHANNELS * sizeof(Sample), sizeof(s));
    uint8_t* px = out + i * 4;
    if constexpr (CHANNELS <= 2) {
      px[0] = px[1] = px[2] = to_byte(s[0]);
      // One channel gives an opaque pixel; with two, the second sample is alpha.
      px[3] = CHANNELS == 2 ? to_byte(s[CHANNELS - 1]) : 255;
    } else {
      px[0] = to_byte(s[0]);
      px[1] = to_byte(s[1]);
      px[2] = to_byte(s[2]);
      px[3] = CHANNELS == 4 ? to_byte(s[CHANNELS - 1]) : 255;
    }
  }
}

template <class Sample, class ToByte>
void widen_row_any(unsigned channels, const uint8_t* in, size_t width, uint8_t* out, ToByte to_byte) {
  switch (channels) {
    case 1: widen_row<1, Sample>(in, width, out, to_byte); break;
    case 2: widen_row<2, Sample>(in, width, out, to_byte); break;
    case 3: widen_row<3, Sample>(in, width, out, to_byte); break;
    // The default serves 4 channels, as channel_count answers only 1 to 4.
    default: widen_row<4, Sample>(in, width, out, to_byte); break;
  }
}

}  // namespace

void row_to_rgba8(const DecodedImage& image, uint32_t y, uint8_t* out) {
  // `out` must hold width * 4 bytes, and y must be below height. For example, Rgb16 at width 10
  // has 60-byte rows, so row 3 starts at byte 180.
  const size_t row_bytes = static_cast<size_t>(image.width) * bytes_per_pixel(image.layout);
  const uint8_t* in = image.pixels.data() + row_bytes * y;
  const unsigned channels = channel_count(image.layout);
  switch (bytes_per_channel(image.layout)) {
    case 1: widen_row_any<uint8_t>(channels, in, image.width, out, [](uint8_t v) { return v; }); break;
    case 2: widen_row_any<uint16_t>(channels, in, image.width, out, from16); break;
    default: widen_row_any<float>(channels, in, image.width, out, from_float); break;
  }
}

DecodedImage to_rgba8(const DecodedImage& image) {
  // Rgba8 input is returned as a copy of the whole image, with no per-row work.
  if (image.layout == PixelLayout::Rgba8) return image;
  DecodedImage out;
  out.width = image.width;
  out.height = image.height;
  out.layout = PixelLayout::Rgba8;
  out.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  const size_t out_row = static_cast<size_t>(image.width) * 4;
  for (uint32_t y = 0; y < image.height; ++y) row_to_rgba8(image, y, out.pixels.data() + out_row * y);
  return out;
}

}  // namespace trevanquil
