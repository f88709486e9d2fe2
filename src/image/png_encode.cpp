#include "image/png_encode.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace trevanquil {
namespace {

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

Error encode_error(int code) { return make_error(std::string("Failed to encode PNG: ") + spng_strerror(code)); }

uint8_t png_color_type(PixelLayout layout) {
  switch (channel_count(layout)) {
    case 1: return SPNG_COLOR_TYPE_GRAYSCALE;
    case 2: return SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    case 3: return SPNG_COLOR_TYPE_TRUECOLOR;
    default: return SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  }
}

}  // namespace

Result<std::string> encode_png(const DecodedImage& image) {
  if (bytes_per_channel(image.layout) == 4) {
    return make_error("Failed to encode PNG: the layout " + std::string(layout_name(image.layout)) + " has no PNG form");
  }
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return make_error("Failed to encode PNG: out of memory");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
  spng_ihdr ihdr{};
  ihdr.width = image.width;
  ihdr.height = image.height;
  ihdr.bit_depth = static_cast<uint8_t>(8 * bytes_per_channel(image.layout));
  ihdr.color_type = png_color_type(image.layout);
  if (int rc = spng_set_ihdr(ctx.get(), &ihdr)) return encode_error(rc);
  // Host-order samples; libspng swaps 16-bit ones to the file's big-endian order.
  if (int rc = spng_encode_image(ctx.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
    return encode_error(rc);
  }
  size_t length = 0;
  int rc = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &rc);
  if (!buffer) return encode_error(rc);
  std::string png(static_cast<const char*>(buffer), length);
  std::free(buffer);
  return png;
}

}  // namespace trevanquil
