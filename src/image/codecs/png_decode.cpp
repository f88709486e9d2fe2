// PNG through libspng: the stored bit depth is kept (1-, 2- and 4-bit samples widen to 8),
// palettes expand to RGB or RGBA, and a tRNS chunk becomes an alpha channel.
#include <spng.h>

#include <memory>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

Error png_error(int code) { return make_error(std::string("Format error decoding PNG: ") + spng_strerror(code)); }

struct Target {
  int format;
  PixelLayout layout;
};

Target pick_target(const spng_ihdr& ihdr, bool transparency) {
  const bool wide = ihdr.bit_depth == 16;
  switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_GRAYSCALE:
      if (wide) return transparency ? Target{SPNG_FMT_GA16, PixelLayout::GreyAlpha16} : Target{SPNG_FMT_PNG, PixelLayout::Grey16};
      return transparency ? Target{SPNG_FMT_GA8, PixelLayout::GreyAlpha8} : Target{SPNG_FMT_G8, PixelLayout::Grey8};
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
      return {SPNG_FMT_PNG, wide ? PixelLayout::GreyAlpha16 : PixelLayout::GreyAlpha8};
    case SPNG_COLOR_TYPE_TRUECOLOR:
      if (wide) return transparency ? Target{SPNG_FMT_RGBA16, PixelLayout::Rgba16} : Target{SPNG_FMT_PNG, PixelLayout::Rgb16};
      return transparency ? Target{SPNG_FMT_RGBA8, PixelLayout::Rgba8} : Target{SPNG_FMT_RGB8, PixelLayout::Rgb8};
    case SPNG_COLOR_TYPE_INDEXED:
      return transparency ? Target{SPNG_FMT_RGBA8, PixelLayout::Rgba8} : Target{SPNG_FMT_RGB8, PixelLayout::Rgb8};
    default:
      return {SPNG_FMT_PNG, wide ? PixelLayout::Rgba16 : PixelLayout::Rgba8};
  }
}

}  // namespace

Result<DecodedImage> decode_png(std::string_view bytes) {
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
  if (!ctx) return make_error("Format error decoding PNG: out of memory");
  // Ancillary chunks are not used; a file full of huge text chunks must not cost memory.
  spng_set_chunk_limits(ctx.get(), 16u << 20, 64u << 20);
  if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return png_error(rc);
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return png_error(rc);
  spng_trns trns{};
  const bool transparency = spng_get_trns(ctx.get(), &trns) == 0;
  const Target target = pick_target(ihdr, transparency);

  size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), target.format, &size)) return png_error(rc);
  auto image = allocate_image(ihdr.width, ihdr.height, target.layout);
  if (!image) return image;
  if (size != image->pixels.size()) return make_error("Format error decoding PNG: unexpected decoded size");
  const int flags = transparency ? SPNG_DECODE_TRNS : 0;
  if (int rc = spng_decode_image(ctx.get(), image->pixels.data(), size, target.format, flags)) return png_error(rc);
  return image;
}

}  // namespace trevanquil
