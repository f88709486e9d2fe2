// TIFF through libtiff. Striped, interleaved grey or RGB images with 8- or 16-bit integer
// samples (and RGB with 32-bit float samples) keep their layout; every other kind
// (palettes, CMYK, YCbCr, tiles, bit-level samples) goes through libtiff's RGBA reader
// and becomes 8-bit RGBA. libtiff's own allocations are held to the decode budget.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <cstring>
#include <memory>

#include "image/codecs/codecs.h"

namespace trevanquil {
namespace {

// libtiff's RGBA reader packs each pixel into a uint32_t with red in the lowest byte and alpha in
// the highest, so only on a little-endian machine do the raster's bytes fall in the R, G, B, A
// order that Rgba8 expects.
static_assert(std::endian::native == std::endian::little, "the RGBA reader's packed pixels are read as bytes");

// An in-memory stream that the callbacks below serve to libtiff. `offset` is the read position
// within `bytes`. The struct is also the error handler's user data, which is why the message is
// kept here.
struct MemoryFile {
  std::string_view bytes;
  toff_t offset = 0;
  std::string message;  // the first error libtiff reported
};

// Copies at most what is left after `offset`. A position at or past the end, or a negative size,
// reads 0 bytes, which libtiff takes as the end of data. For example, 100 bytes at offset 90 with
// size 32 copy 10.
tmsize_t read_proc(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size < 0 || file->offset >= file->bytes.size()) return 0;
  const size_t count = std::min(static_cast<size_t>(size), static_cast<size_t>(file->bytes.size() - file->offset));
  std::memcpy(buffer, file->bytes.data() + file->offset, count);
  file->offset += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return 0; }

// Moves the position relative to the start, the current position or the end. A position beyond the
// end is accepted here, and the next read from it yields 0 bytes because read_proc checks the
// offset.
toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const toff_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->bytes.size() : 0;
  file->offset = base + offset;
  return file->offset;
}

int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// Mapping is declined here and by the "m" in the open mode, so libtiff reads through read_proc.
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

// Only the first error is kept, so later reports never overwrite it. vsnprintf cuts text longer
// than 511 characters.
int on_error(TIFF*, void* user_data, const char* module, const char* format, va_list args) {
  auto* file = static_cast<MemoryFile*>(user_data);
  if (file->message.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    file->message = module ? std::string(module) + ": " + text : std::string(text);
  }
  return 1;
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// The first error libtiff reported takes precedence over `fallback`, which only names the step
// that failed.
Error tiff_error(const MemoryFile& file, const char* fallback) {
  return make_error(std::string("Format error decoding TIFF: ") + (file.message.empty() ? fallback : file.message.c_str()));
}

// The layout kept as stored, or nothing when the RGBA reader must be used.
std::optional<PixelLayout> direct_layout(TIFF* tif) {
  uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, photometric = 0, planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  // libtiff gives photometric no default, so it is read with TIFFGetField, and a file without it
  // is left to the RGBA reader to accept or refuse.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return std::nullopt;
  // Tiles and separate colour planes do not fit the row-after-row strip copy in read_strips, so
  // they go through the RGBA reader.
  if (TIFFIsTiled(tif) || planar != PLANARCONFIG_CONTIG) return std::nullopt;
  if (format == SAMPLEFORMAT_IEEEFP && bits == 32 && photometric == PHOTOMETRIC_RGB) {
    if (samples == 3) return PixelLayout::Rgb32F;
    if (samples == 4) return PixelLayout::Rgba32F;
    return std::nullopt;
  }
  // For example, 8-bit RGB with 3 samples gives Rgb8, while 4-bit grey or signed 16-bit samples
  // fall through to the RGBA reader.
  if (format != SAMPLEFORMAT_UINT || (bits != 8 && bits != 16)) return std::nullopt;
  const bool wide = bits == 16;
  if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1) return wide ? PixelLayout::Grey16 : PixelLayout::Grey8;
  if (photometric == PHOTOMETRIC_MINISBLACK && samples == 2) return wide ? PixelLayout::GreyAlpha16 : PixelLayout::GreyAlpha8;
  if (photometric == PHOTOMETRIC_RGB && samples == 3) return wide ? PixelLayout::Rgb16 : PixelLayout::Rgb8;
  if (photometric == PHOTOMETRIC_RGB && samples == 4) return wide ? PixelLayout::Rgba16 : PixelLayout::Rgba8;
  return std::nullopt;
}

Result<DecodedImage> read_strips(TIFF* tif, const MemoryFile& file, uint32_t width, uint32_t height, PixelLayout layout) {
  auto image = allocate_image(width, height, layout);
  if (!image) return image;
  const size_t stride = static_cast<size_t>(width) * bytes_per_pixel(layout);
  // libtiff's scanline size must equal the layout's row size, or the decoded strips would not line
  // up with the image's rows.
  if (static_cast<uint64_t>(TIFFScanlineSize64(tif)) != stride) return tiff_error(file, "unexpected scanline size");
  uint32_t rows_per_strip = height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
  // The defaulted value can exceed the height, and a stored 0 would make the loop never advance,
  // so it is held to 1..height. For example, height 100 with 4294967295 rows per strip reads one
  // strip of 100 rows.
  rows_per_strip = std::clamp<uint32_t>(rows_per_strip, 1, std::max<uint32_t>(height, 1));
  for (uint32_t row = 0, strip = 0; row < height; row += rows_per_strip, ++strip) {
    // The last strip may be shorter: height 100 with 16 rows per strip gives strips 0 to 6, the
    // last with 4 rows.
    const uint32_t rows = std::min(rows_per_strip, height - row);
    uint8_t* target = image->pixels.data() + stride * row;
    // The size passed limits how much libtiff writes to this strip's rows of the image buffer. A
    // negative answer means the strip could not be decoded.
    if (TIFFReadEncodedStrip(tif, strip, target, static_cast<tmsize_t>(stride * rows)) < 0) {
      return tiff_error(file, "cannot read strip");
    }
  }
  return image;
}

Result<DecodedImage> read_rgba(TIFF* tif, const MemoryFile& file, uint32_t width, uint32_t height) {
  char message[1024] = {};
  // When the photometric or sample layout cannot be converted, libtiff writes its reason into
  // `message`.
  if (!TIFFRGBAImageOK(tif, message)) return make_error(std::string("Format error decoding TIFF: ") + message);
  auto image = allocate_image(width, height, PixelLayout::Rgba8);
  if (!image) return image;
  auto* raster = reinterpret_cast<uint32_t*>(image->pixels.data());
  // ORIENTATION_TOPLEFT makes raster row 0 the top row, matching DecodedImage's top-to-bottom
  // order. The buffer holds one uint32_t per pixel.
  if (!TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 0)) {
    return tiff_error(file, "cannot read the image");
  }
  return image;
}

}  // namespace

Result<DecodedImage> decode_tiff(std::string_view bytes) {
  MemoryFile file{bytes, 0, {}};
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
  if (!options) return make_error("Format error decoding TIFF: out of memory");
  // Caps every single allocation libtiff makes at the decode budget, so a header claiming huge
  // strips fails inside libtiff instead of reserving the memory.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(MAX_DECODE_BYTES));
  // The handlers receive this decode's `file` rather than writing to process-wide state, so each
  // call collects its own error text.
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), on_error, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), on_warning, &file);
  // Declared after `file` and `options`, so it is closed before they are destroyed. libtiff keeps
  // `&file` as the handle its callbacks use until then.
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("image", "rm", &file, read_proc, write_proc, seek_proc, close_proc,
                                                          size_proc, map_proc, unmap_proc, options.get()));
  if (!tif) return tiff_error(file, "not a TIFF file");
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
    return tiff_error(file, "missing image size");
  }
  if (auto layout = direct_layout(tif.get())) return read_strips(tif.get(), file, width, height, *layout);
  return read_rgba(tif.get(), file, width, height);
}

}  // namespace trevanquil
