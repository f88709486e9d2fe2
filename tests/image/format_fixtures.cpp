/*
 * Builds one sample file per image format, together with the pixels a decoder should produce from
 * it. Most fixtures start from a make_pattern image and pass it to a real encoder: libwebp,
 * libtiff, giflib, OpenEXR, qoi or stb_image_write. ICO, DDS, PNM and farbfeld bytes are assembled
 * by hand. Encoders that only write to files use a TempDir, and the file is read back.
 * make_format_fixtures rebuilds the whole list on each call, and format_of_extension maps file
 * extensions to fixture names.
 */
#include "image/format_fixtures.h"

#include <ImfRgbaFile.h>
#include <gif_lib.h>
#include <qoi.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "image/image_fixtures.h"
#include "support/test_support.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace trevanquil::test {
namespace {

// Every fixture is 5 × 3 pixels except the 2 × 2 BMP entry inside the ICO.
constexpr uint32_t W = 5, H = 3;

// Little-endian byte strings for the hand-built headers. little32 is two little16 halves, low half
// first.
std::string little16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string little32(uint32_t v) { return little16(static_cast<uint16_t>(v)) + little16(static_cast<uint16_t>(v >> 16)); }

// stb_image_write output callback: context is the std::string the bytes are appended to.
void append_to_string(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Reads the index-th 16-bit sample in host byte order.
uint16_t sample16(const DecodedImage& image, size_t index) {
  uint16_t value;
  std::memcpy(&value, &image.pixels[index * 2], 2);
  return value;
}

FormatFixture png_fixture() {
  return {"png", make_png(W, H, PixelLayout::Rgba16), make_pattern(W, H, PixelLayout::Rgba16)};
}

FormatFixture jpeg_fixture() {
  // Unlike the other fixtures, the expected image is a gradient, not the pattern.
  FormatFixture f{"jpeg", make_jpeg(W, H, 3), make_gradient(W, H, PixelLayout::Rgb8), false};
  return f;
}

FormatFixture webp_fixture() {
  const DecodedImage rgba = make_pattern(W, H, PixelLayout::Rgba8);
  uint8_t* output = nullptr;
  // The stride is W * 4 bytes per row. WebP allocates the output, which is copied into a string
  // before WebPFree.
  const size_t size = WebPEncodeLosslessRGBA(rgba.pixels.data(), W, H, W * 4, &output);
  if (size == 0) throw std::runtime_error("WebP encoding failed");
  std::string bytes(reinterpret_cast<const char*>(output), size);
  WebPFree(output);
  return {"webp", bytes, rgba};
}

FormatFixture tiff_fixture() {
  const DecodedImage rgb = make_pattern(W, H, PixelLayout::Rgb16);
  TempDir dir;
  const std::string path = dir / "f.tiff";
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, W);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, H);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  // Two rows per strip splits the three rows into two strips.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  for (uint32_t y = 0; y < H; ++y) {
    // Each row is W * 6 bytes, three 16-bit channels per pixel. libtiff takes a non-const buffer,
    // hence the const_cast.
    TIFFWriteScanline(tif, const_cast<uint8_t*>(&rgb.pixels[y * W * 6]), y, 0);
  }
  // TIFFClose writes the file out before it is read back.
  TIFFClose(tif);
  return {"tiff", read_file(path), rgb};
}

int append_gif_bytes(GifFileType* gif, const GifByteType* data, int size) {
  // giflib output callback: UserData is the std::string passed to EGifOpen.
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
  return size;
}

FormatFixture gif_fixture() {
  // Eight colours; index 7 is transparent.
  const GifColorType colours[8] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {9, 9, 9}};
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, append_gif_bytes, &error);
  ColorMapObject* map = GifMakeMapObject(8, colours);
  // GIF89 is needed for the graphics control extension that marks transparency.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, W, H, 8, 0, map);
  const GifByteType control[4] = {1, 0, 0, 7};  // transparent colour 7
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  EGifPutImageDesc(gif, 0, 0, W, H, false, nullptr);
  DecodedImage expected = make_pattern(W, H, PixelLayout::Rgba8);
  for (uint32_t y = 0; y < H; ++y) {
    GifPixelType line[W];
    for (uint32_t x = 0; x < W; ++x) {
      // The palette index is (x + 3y) mod 8; for example, x = 4, y = 1 gives 7, the transparent
      // entry, whose expected pixel is all zero. Every other pattern pixel is overwritten with its
      // opaque palette colour.
      line[x] = static_cast<GifPixelType>((x + y * 3) % 8);
      uint8_t* px = &expected.pixels[(y * W + x) * 4];
      const GifColorType& c = colours[line[x]];
      const bool clear = line[x] == 7;
      px[0] = clear ? 0 : c.Red, px[1] = clear ? 0 : c.Green, px[2] = clear ? 0 : c.Blue, px[3] = clear ? 0 : 255;
    }
    EGifPutLine(gif, line, W);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return {"gif", bytes, expected};
}

FormatFixture exr_fixture() {
  const DecodedImage floats = make_pattern(W, H, PixelLayout::Rgba32F);
  std::vector<Imf::Rgba> pixels(W * H);
  for (size_t i = 0; i < pixels.size(); ++i) {
    float s[4];
    // Each pixel is 16 bytes, four floats, copied out and turned into an Imf::Rgba.
    std::memcpy(s, &floats.pixels[i * 16], 16);
    pixels[i] = Imf::Rgba(s[0], s[1], s[2], s[3]);
  }
  TempDir dir;
  const std::string path = dir / "f.exr";
  {
    // The file is finished when file goes out of scope at the closing brace, before read_file
    // reads it.
    Imf::RgbaOutputFile file(path.c_str(), W, H, Imf::WRITE_RGBA);
    file.setFrameBuffer(pixels.data(), 1, W);
    file.writePixels(H);
  }
  return {"exr", read_file(path), floats};
}

FormatFixture qoi_fixture() {
  const DecodedImage rgba = make_pattern(W, H, PixelLayout::Rgba8);
  const qoi_desc desc{W, H, 4, QOI_SRGB};
  int size = 0;
  // qoi_encode returns a malloc'd buffer, so it is released with std::free after copying.
  void* encoded = qoi_encode(rgba.pixels.data(), &desc, &size);
  std::string bytes(static_cast<const char*>(encoded), static_cast<size_t>(size));
  std::free(encoded);
  return {"qoi", bytes, rgba};
}

FormatFixture bmp_fixture() {
  const DecodedImage rgb = make_pattern(W, H, PixelLayout::Rgb8);
  std::string bytes;
  stbi_write_bmp_to_func(append_to_string, &bytes, W, H, 3, rgb.pixels.data());
  return {"bmp", bytes, rgb};
}

FormatFixture tga_fixture() {
  const DecodedImage rgba = make_pattern(W, H, PixelLayout::Rgba8);
  std::string bytes;
  stbi_write_tga_to_func(append_to_string, &bytes, W, H, 4, rgba.pixels.data());
  return {"tga", bytes, rgba};
}

FormatFixture hdr_fixture() {
  const DecodedImage floats = make_pattern(W, H, PixelLayout::Rgb32F);
  std::string bytes;
  // The Rgb32F pixel bytes are handed over as floats, three per pixel.
  stbi_write_hdr_to_func(append_to_string, &bytes, W, H, 3, reinterpret_cast<const float*>(floats.pixels.data()));
  return {"hdr", bytes, floats, false};
}

// A PNG entry and a smaller 32-bit BMP entry: the larger one is chosen.
FormatFixture ico_fixture() {
  const std::string png = make_png(W, H, PixelLayout::Rgba8);
  const DecodedImage small = make_pattern(2, 2, PixelLayout::Rgba8);
  // The DIB header is 40 bytes (4+4+4+2+2 plus 24 zero bytes), matching its first field. The 2 × 2
  // pixels then follow, bottom row first, in B, G, R, A order.
  std::string dib = little32(40) + little32(2) + little32(4) + little16(1) + little16(32) + std::string(24, '\0');
  for (int y = 1; y >= 0; --y) {
    for (int x = 0; x < 2; ++x) {
      const uint8_t* px = &small.pixels[(y * 2 + x) * 4];
      dib += std::string{static_cast<char>(px[2]), static_cast<char>(px[1]), static_cast<char>(px[0]), static_cast<char>(px[3])};
    }
  }
  dib += std::string(8, '\0');  // the mask, two rows of four bytes
  std::string bytes = little16(0) + little16(1) + little16(2);
  // A 6-byte header plus two 16-byte directory entries puts the first image at byte 38, with the
  // PNG right after the DIB.
  const uint32_t first = 6 + 32;
  bytes += std::string{2, 2, 0, 0} + little16(1) + little16(32) + little32(static_cast<uint32_t>(dib.size())) + little32(first);
  bytes += std::string{static_cast<char>(W), static_cast<char>(H), 0, 0} + little16(1) + little16(32) +
           little32(static_cast<uint32_t>(png.size())) + little32(first + static_cast<uint32_t>(dib.size()));
  bytes += dib + png;
  return {"ico", bytes, make_pattern(W, H, PixelLayout::Rgba8)};
}

// Uncompressed 32-bit pixels with BGRA masks.
FormatFixture dds_fixture() {
  const DecodedImage rgba = make_pattern(W, H, PixelLayout::Rgba8);
  // After the "DDS " tag the header adds up to 124 bytes, the value of its first field. That is 28
  // bytes of fields, 44 zero bytes, 32 bytes of pixel format with the four channel masks, then 20
  // more bytes. The row pitch is W * 4 = 20 bytes.
  std::string header = "DDS " + little32(124) + little32(0x100F) + little32(H) + little32(W) + little32(W * 4) +
                       little32(0) + little32(1) + std::string(44, '\0');
  header += little32(32) + little32(0x41) + little32(0) + little32(32) + little32(0xFF0000) + little32(0xFF00) +
            little32(0xFF) + little32(0xFF000000);
  header += little32(0x1000) + std::string(16, '\0');
  std::string bytes = header;
  // Pixels are written B, G, R, A to match the masks in the header.
  for (size_t i = 0; i < rgba.pixels.size(); i += 4) {
    bytes += std::string{static_cast<char>(rgba.pixels[i + 2]), static_cast<char>(rgba.pixels[i + 1]),
                         static_cast<char>(rgba.pixels[i]), static_cast<char>(rgba.pixels[i + 3])};
  }
  return {"dds", bytes, rgba};
}

FormatFixture pnm_fixture() {
  const DecodedImage rgb = make_pattern(W, H, PixelLayout::Rgb16);
  // The dimensions "5 3" are written literally and must follow W and H. A maximum of 65535 means
  // two bytes per sample.
  std::string bytes = "P6\n# made by a test\n5 3\n65535\n";
  for (size_t i = 0; i < rgb.pixels.size() / 2; ++i) {
    const uint16_t v = sample16(rgb, i);
    // Each sample is written high byte first.
    bytes += std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
  }
  return {"pnm", bytes, rgb};
}

FormatFixture farbfeld_fixture() {
  const DecodedImage rgba = make_pattern(W, H, PixelLayout::Rgba16);
  // The 8-byte tag is followed by width and height as big-endian 32-bit values, then every 16-bit
  // sample high byte first.
  std::string bytes = "farbfeld" + big_endian32(W) + big_endian32(H);
  for (size_t i = 0; i < rgba.pixels.size() / 2; ++i) {
    const uint16_t v = sample16(rgba, i);
    bytes += std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
  }
  return {"farbfeld", bytes, rgba};
}

}  // namespace

// Every call encodes all fourteen fixtures again.
std::vector<FormatFixture> make_format_fixtures() {
  return {png_fixture(), jpeg_fixture(), webp_fixture(), tiff_fixture(), gif_fixture(),
          exr_fixture(), qoi_fixture(),  bmp_fixture(),  tga_fixture(),  hdr_fixture(),
          ico_fixture(), dds_fixture(),  pnm_fixture(),  farbfeld_fixture()};
}

// Only jpg and tif differ from the fixture names; any other extension is returned as is.
std::string format_of_extension(const std::string& extension) {
  if (extension == "jpg") return "jpeg";
  if (extension == "tif") return "tiff";
  return extension;
}

}  // namespace trevanquil::test
