#pragma once
// A decoded raster image as the decoders hand it over: the layout is the one the file's
// decoder produced (8 or 16 bits per channel, or 32-bit float), never converted on load.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

enum class PixelLayout {
  Grey8,
  GreyAlpha8,
  Rgb8,
  Rgba8,
  Grey16,
  GreyAlpha16,
  Rgb16,
  Rgba16,
  Rgb32F,
  Rgba32F,
};

// Pixels are stored row by row, top to bottom, with no padding between rows; channels are
// interleaved (grey, alpha / red, green, blue, alpha). 16-bit samples are uint16_t and
// float samples are float, both in the machine's byte order; alpha is straight (not
// premultiplied). `pixels.size()` is always width * height * bytes_per_pixel(layout).
struct DecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  PixelLayout layout = PixelLayout::Rgba8;
  std::vector<uint8_t> pixels;
};

// 1 to 4.
unsigned channel_count(PixelLayout layout);
// 1, 2 or 4.
unsigned bytes_per_channel(PixelLayout layout);
inline unsigned bytes_per_pixel(PixelLayout layout) { return channel_count(layout) * bytes_per_channel(layout); }
bool has_alpha(PixelLayout layout);
// "Grey8", "Rgba16", "Rgb32F", ...: for error texts.
std::string_view layout_name(PixelLayout layout);

// The most memory a decoder may reserve for one image: 512 MiB.
inline constexpr uint64_t MAX_DECODE_BYTES = 536870912;

// Succeeds when width * height * bytes_per_pixel, computed without overflow, stays within
// MAX_DECODE_BYTES; otherwise fails with "Memory limit exceeded". Decoders call it with the
// sizes read from the header, before they reserve anything.
Status check_decode_budget(uint64_t width, uint64_t height, uint64_t bytes_per_pixel);

// An image of the given size and layout with every byte 0, after check_decode_budget.
// A width or height of 0 fails with "Invalid image size: WxH has no pixels".
Result<DecodedImage> allocate_image(uint32_t width, uint32_t height, PixelLayout layout);

// The same picture as 8-bit RGBA with straight alpha, whatever the source layout:
// grey is copied into red, green and blue; a missing alpha reads as opaque; 16-bit
// samples are scaled to 8 bits with rounding; float samples are clamped to 0..1 and
// rounded (no tone mapping). An Rgba8 image is copied unchanged.
DecodedImage to_rgba8(const DecodedImage& image);

// Row `y` of the image converted as to_rgba8 does, written to `out` (width * 4 bytes), so
// large images can be converted a row at a time without a full-size copy.
void row_to_rgba8(const DecodedImage& image, uint32_t y, uint8_t* out);

}  // namespace trevanquil
