// PNG through libspng: the stored bit depth is kept (1-, 2- and 4-bit samples widen to 8),
// palettes expand to RGB or RGBA, and a tRNS chunk becomes an alpha channel.
#include <spng.h>

#include <memory>

#include "image/codecs/byte_reader.h"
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

// libspng refuses sizes whose rows overflow its arithmetic before it answers the header;
// those are over the budget anyway and are reported as such from the raw IHDR.
Status check_raw_header_budget(std::string_view bytes) {
  if (bytes.size() < 26 || bytes.substr(12, 4) != "IHDR") return {};
  const unsigned depth = static_cast<unsigned char>(bytes[24]);
  const unsigned colour_type = static_cast<unsigned char>(bytes[25]);
  const unsigned channels = colour_type == 2 ? 3 : colour_type == 4 ? 2 : colour_type == 6 ? 4 : 1;
  const unsigned bytes_per_pixel = channels * (depth == 16 ? 2 : 1);
  return check_decode_budget(load_be32(bytes.data() + 16), load_be32(bytes.data() + 20), bytes_per_pixel);
}

// Whether the decoder needs the chunk: the critical ones and the transparency.
bool is_needed_chunk(std::string_view type) { return (type[0] & 0x20) == 0 || type == "tRNS"; }

// The file without the ancillary chunks the pixels do not depend on (texts, profiles,
// times, ...): libspng reads and limits those, and a valid file with thousands of texts or
// a large compressed profile would otherwise be refused. Answers an empty text when
// nothing needs to go; a damaged chunk structure is left for the decoder to report.
std::string without_unused_chunks(std::string_view bytes) {
  constexpr size_t SIGNATURE = 8, FRAME = 12;  // length, type and CRC around the data
  std::string kept;
  size_t at = SIGNATURE;
  size_t copied = 0;  // bytes before this are in `kept` or dropped
  while (at + FRAME <= bytes.size()) {
    const uint64_t end = at + FRAME + uint64_t{load_be32(bytes.data() + at)};
    if (end > bytes.size()) break;
    if (!is_needed_chunk(bytes.substr(at + 4, 4))) {
      if (kept.empty()) kept.reserve(bytes.size());
      kept.append(bytes.substr(copied, at - copied));
      copied = end;
    }
    at = end;
  }
  if (copied == 0) return {};
  kept.append(bytes.substr(copied));
  return kept;
}

}  // namespace

Result<DecodedImage> decode_png(std::string_view bytes) {
  if (auto budget = check_raw_header_budget(bytes); !budget) return std::move(budget).error();
  const std::string trimmed = without_unused_chunks(bytes);
  if (!trimmed.empty()) bytes = trimmed;
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
  if (!ctx) return make_error("Format error decoding PNG: out of memory");
  // Only the needed chunks reach the decoder; the limits hold its memory anyway.
  spng_set_chunk_limits(ctx.get(), 16u << 20, 64u << 20);
  if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return png_error(rc);
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return png_error(rc);
  spng_trns trns{};
  const bool transparency = spng_get_trns(ctx.get(), &trns) == 0;
  const Target target = pick_target(ihdr, transparency);

  if (auto budget = check_decode_budget(ihdr.width, ihdr.height, bytes_per_pixel(target.layout)); !budget) {
    return std::move(budget).error();
  }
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
