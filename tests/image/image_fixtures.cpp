/*
 * Builds the pictures and encoded files the image tests share. make_pattern and make_gradient fill
 * a zeroed DecodedImage from blank_image with values computed from each position; make_png encodes
 * the pattern, and make_jpeg compresses the gradient in memory with libjpeg at quality 95.
 * png_chunk frames data with its length and a CRC computed here, and png_claiming_size uses it to
 * write a PNG whose header claims any size over pixel data far too short for it.
 */
#include "image/image_fixtures.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include <stdexcept>

#include "image/png_encode.h"

namespace trevanquil::test {

namespace {

DecodedImage blank_image(uint32_t width, uint32_t height, PixelLayout layout) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.layout = layout;
  // The width is widened to size_t before multiplying, so large sizes do not wrap at 32 bits; the
  // resize fills with zeros.
  image.pixels.resize(static_cast<size_t>(width) * height * bytes_per_pixel(layout));
  return image;
}

}  // namespace

DecodedImage make_pattern(uint32_t width, uint32_t height, PixelLayout layout) {
  DecodedImage image = blank_image(width, height, layout);
  const unsigned channels = channel_count(layout);
  const unsigned depth = bytes_per_channel(layout);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      for (unsigned c = 0; c < channels; ++c) {
        const size_t index = (static_cast<size_t>(y) * width + x) * channels + c;
        // For x = 1, y = 2, c = 0 the seed is 37 + 182 = 219, and the 8-bit value is 219 × 7 =
        // 1533, stored as 1533 mod 256 = 253.
        const uint32_t seed = x * 37 + y * 91 + c * 53;
        if (depth == 1) {
          image.pixels[index] = static_cast<uint8_t>(seed * 7);
        } else if (depth == 2) {
          // Stored in host byte order; the added 0x0102 makes even seed 0 two unequal bytes.
          const uint16_t value = static_cast<uint16_t>(seed * 1031 + 0x0102);
          std::memcpy(&image.pixels[index * 2], &value, 2);
        } else {
          // Values run from 0 to 96/64 = 1.5.
          const float value = static_cast<float>(seed % 97) / 64.0f;
          std::memcpy(&image.pixels[index * 4], &value, 4);
        }
      }
    }
  }
  return image;
}

DecodedImage make_gradient(uint32_t width, uint32_t height, PixelLayout layout) {
  DecodedImage image = blank_image(width, height, layout);
  const unsigned channels = channel_count(layout);
  uint8_t* out = image.pixels.data();
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Red runs from 60 to below 180 across the width and green down the height, with blue fixed
      // at 128; a Grey8 image takes only the red value.
      const uint8_t values[3] = {static_cast<uint8_t>(60 + x * 120 / width), static_cast<uint8_t>(60 + y * 120 / height), 128};
      for (unsigned c = 0; c < channels; ++c) *out++ = values[c];
    }
  }
  return image;
}

std::string make_png(uint32_t width, uint32_t height, PixelLayout layout) {
  auto png = encode_png(make_pattern(width, height, layout));
  if (!png) throw std::runtime_error(png.message());
  return *png;
}

std::string make_jpeg(uint32_t width, uint32_t height, int components) {
  // Rows are read at a stride of width × components, so only 1 (Grey8) or 3 (Rgb8) match the
  // layout chosen here.
  const DecodedImage pattern = make_gradient(width, height, components == 1 ? PixelLayout::Grey8 : PixelLayout::Rgb8);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and sets `size` at finish; the caller releases it with free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must come after it is set.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // JSAMPROW is non-const; libjpeg only reads these rows.
    JSAMPROW row = const_cast<JSAMPROW>(&pattern.pixels[static_cast<size_t>(cinfo.next_scanline) * width * components]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

namespace {

// The CRC-32 that PNG chunks carry: start from all ones, invert at the end; 0u - (crc & 1u) is all
// ones exactly when the low bit is set.
uint32_t crc32_of(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

std::string big_endian32(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                     static_cast<char>(value)};
}

std::string png_chunk(const std::string& type, const std::string& data) {
  // The length counts the data only; the CRC covers the type and the data.
  return big_endian32(static_cast<uint32_t>(data.size())) + type + data + big_endian32(crc32_of(type + data));
}

std::string png_claiming_size(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t color_type) {
  std::string ihdr = big_endian32(width) + big_endian32(height);
  ihdr += static_cast<char>(bit_depth);
  ihdr += static_cast<char>(color_type);
  // Compression, filter and interlace methods, all 0.
  ihdr += std::string(3, '\0');
  // A zlib stream holding one empty stored block: valid, but far too short.
  const std::string idat("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
  // The PNG signature, then IHDR, IDAT and an empty IEND.
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("IDAT", idat) + png_chunk("IEND", "");
}

}  // namespace trevanquil::test
