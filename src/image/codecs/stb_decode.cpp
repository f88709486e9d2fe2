// BMP, TGA and Radiance HDR through stb_image, whose implementation lives in this file
// alone (static, so no other copy in the program can clash with it). stb picks a format
// by content; each entry here first checks that the bytes are of the format the
// extension names, so the extension alone decides. Pixels are decoded straight into
// the image's own buffer.
#include <cstdlib>
#include <cstring>

#include "image/codecs/codecs.h"

namespace {

thread_local void* stb_target = nullptr;
thread_local size_t stb_target_size = 0;

// The first allocation of exactly the image's size is the library's output buffer.
void* stb_allocate(size_t size) {
  if (stb_target && size == stb_target_size) {
    void* target = stb_target;
    stb_target = nullptr;
    return target;
  }
  return std::malloc(size);
}

bool is_claimed_target(void* pointer);

void stb_release(void* pointer) {
  if (!is_claimed_target(pointer)) std::free(pointer);
}

[[maybe_unused]] void* stb_reallocate(void* pointer, size_t size) { return std::realloc(pointer, size); }

}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_HDR
#define STBI_MALLOC(sz) stb_allocate(sz)
#define STBI_FREE(p) stb_release(p)
#define STBI_REALLOC(p, newsz) stb_reallocate(p, newsz)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

thread_local void* stb_claimed = nullptr;

bool is_claimed_target(void* pointer) { return pointer != nullptr && pointer == stb_claimed; }

}  // namespace

namespace trevanquil {
namespace {

enum class StbFormat { Bmp, Tga, Hdr };

const char* format_name(StbFormat format) {
  switch (format) {
    case StbFormat::Bmp: return "BMP";
    case StbFormat::Tga: return "TGA";
    default: return "HDR";
  }
}

Error stb_error(StbFormat format, const char* what) {
  return make_error(std::string("Format error decoding ") + format_name(format) + ": " + (what ? what : "unknown error"));
}

// True when stb, probing in its own order (BMP, HDR, TGA), lands on `format`.
bool content_matches(const stbi_uc* data, int size, StbFormat format) {
  stbi__context context;
  stbi__start_mem(&context, data, size);
  const bool bmp = stbi__bmp_test(&context);
  if (format == StbFormat::Bmp) return bmp;
  const bool hdr = !bmp && stbi__hdr_test(&context);
  if (format == StbFormat::Hdr) return hdr;
  return !bmp && !hdr && stbi__tga_test(&context);
}

// stb reads zeros past the end of a TGA file without complaint, so a file cut short
// would decode as whole; the pixel data is measured here first (RLE packets walked).
bool tga_data_complete(std::string_view bytes) {
  if (bytes.size() < 18) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned id_length = p[0], colour_map_type = p[1], image_type = p[2];
  const uint64_t map_length = p[5] | (p[6] << 8), map_depth = p[7];
  const uint64_t width = p[12] | (p[13] << 8), height = p[14] | (p[15] << 8);
  const uint64_t pixel_bytes = (p[16] + 7u) / 8u;
  uint64_t at = 18 + id_length + (colour_map_type == 1 ? map_length * ((map_depth + 7) / 8) : 0);
  const uint64_t pixels = width * height;
  if (image_type < 8) return at + pixels * pixel_bytes <= bytes.size();
  for (uint64_t done = 0; done < pixels;) {
    if (at >= bytes.size()) return false;
    const unsigned packet = p[at++];
    const uint64_t count = (packet & 0x7Fu) + 1;
    at += (packet & 0x80u) ? pixel_bytes : count * pixel_bytes;
    done += count;
  }
  return at <= bytes.size();
}

PixelLayout layout_for(int components, bool floating) {
  if (floating) return components == 4 ? PixelLayout::Rgba32F : PixelLayout::Rgb32F;
  switch (components) {
    case 1: return PixelLayout::Grey8;
    case 2: return PixelLayout::GreyAlpha8;
    case 3: return PixelLayout::Rgb8;
    default: return PixelLayout::Rgba8;
  }
}

Result<DecodedImage> decode_with_stb(std::string_view bytes, StbFormat format) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return stb_error(format, "file too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  if (!content_matches(data, size, format)) return stb_error(format, "the data is not of this format");
  int width = 0, height = 0, components = 0;
  if (!stbi_info_from_memory(data, size, &width, &height, &components)) {
    return stb_error(format, stbi_failure_reason());
  }
  const bool floating = format == StbFormat::Hdr;
  if (floating) components = 3;  // stb always answers RGB for HDR files
  const PixelLayout layout = layout_for(components, floating);
  if (auto budget = check_decode_budget(width, height, bytes_per_pixel(layout)); !budget) return std::move(budget).error();
  if (format == StbFormat::Tga && !tga_data_complete(bytes)) return stb_error(format, "the image data is incomplete");
  auto image = allocate_image(static_cast<uint32_t>(width), static_cast<uint32_t>(height), layout);
  if (!image) return image;

  stb_target = image->pixels.data();
  stb_target_size = image->pixels.size();
  stb_claimed = image->pixels.data();
  int got_width = 0, got_height = 0, got_components = 0;
  void* pixels = floating ? static_cast<void*>(stbi_loadf_from_memory(data, size, &got_width, &got_height, &got_components, 0))
                          : static_cast<void*>(stbi_load_from_memory(data, size, &got_width, &got_height, &got_components, 0));
  stb_target = nullptr;
  stb_claimed = nullptr;
  if (!pixels) return stb_error(format, stbi_failure_reason());
  if (pixels != image->pixels.data() || got_width != width || got_height != height ||
      (!floating && got_components != components)) {
    if (pixels != image->pixels.data()) std::free(pixels);
    return stb_error(format, "the decoded size differs from the header");
  }
  return image;
}

}  // namespace

Result<DecodedImage> decode_bmp(std::string_view bytes) { return decode_with_stb(bytes, StbFormat::Bmp); }
Result<DecodedImage> decode_tga(std::string_view bytes) { return decode_with_stb(bytes, StbFormat::Tga); }
Result<DecodedImage> decode_hdr(std::string_view bytes) { return decode_with_stb(bytes, StbFormat::Hdr); }

}  // namespace trevanquil
