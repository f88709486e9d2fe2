#include "image/decoded_image.h"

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
    if (width != 0 && height != 0 && bytes_per_pixel != 0) return make_error("Memory limit exceeded");
    return {};
  }
  const uint64_t row = width * bytes_per_pixel;
  if (row > MAX_DECODE_BYTES) return height == 0 ? Status{} : make_error("Memory limit exceeded");
  if (row * height > MAX_DECODE_BYTES) return make_error("Memory limit exceeded");
  return {};
}

Result<DecodedImage> allocate_image(uint32_t width, uint32_t height, PixelLayout layout) {
  if (auto budget = check_decode_budget(width, height, bytes_per_pixel(layout)); !budget) return std::move(budget).error();
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.layout = layout;
  image.pixels.assign(static_cast<size_t>(width) * height * bytes_per_pixel(layout), 0);
  return image;
}

namespace {

uint8_t from16(uint16_t value) { return static_cast<uint8_t>((value * 255u + 32767u) / 65535u); }

uint8_t from_float(float value) {
  if (!(value > 0.0f)) return 0;  // NaN reads as 0
  if (value >= 1.0f) return 255;
  return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

template <class Sample, class ToByte>
void widen_to_rgba8(const DecodedImage& image, uint8_t* out, ToByte to_byte) {
  const unsigned channels = channel_count(image.layout);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  const auto* in = reinterpret_cast<const uint8_t*>(image.pixels.data());
  for (size_t i = 0; i < count; ++i) {
    Sample s[4];
    std::memcpy(s, in + i * channels * sizeof(Sample), channels * sizeof(Sample));
    uint8_t* px = out + i * 4;
    if (channels <= 2) {
      px[0] = px[1] = px[2] = to_byte(s[0]);
      px[3] = channels == 2 ? to_byte(s[1]) : 255;
    } else {
      px[0] = to_byte(s[0]);
      px[1] = to_byte(s[1]);
      px[2] = to_byte(s[2]);
      px[3] = channels == 4 ? to_byte(s[3]) : 255;
    }
  }
}

}  // namespace

DecodedImage to_rgba8(const DecodedImage& image) {
  if (image.layout == PixelLayout::Rgba8) return image;
  DecodedImage out;
  out.width = image.width;
  out.height = image.height;
  out.layout = PixelLayout::Rgba8;
  out.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  switch (bytes_per_channel(image.layout)) {
    case 1: widen_to_rgba8<uint8_t>(image, out.pixels.data(), [](uint8_t v) { return v; }); break;
    case 2: widen_to_rgba8<uint16_t>(image, out.pixels.data(), from16); break;
    default: widen_to_rgba8<float>(image, out.pixels.data(), from_float); break;
  }
  return out;
}

}  // namespace trevanquil
