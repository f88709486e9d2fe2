#pragma once
// Test images made at test time: pixel patterns in every layout and files encoded with
// the same libraries the program links.

#include <cstdint>
#include <string>

#include "image/decoded_image.h"

namespace trevanquil::test {

// A deterministic pattern where neighbouring pixels and channels differ; alpha varies too.
DecodedImage make_pattern(uint32_t width, uint32_t height, PixelLayout layout);

// A PNG file of the pattern (libspng).
std::string make_png(uint32_t width, uint32_t height, PixelLayout layout);

// A baseline JPEG of an RGB (components 3) or grey (components 1) pattern at quality 95.
std::string make_jpeg(uint32_t width, uint32_t height, int components);

// A PNG chunk: length, type, data and CRC-32.
std::string png_chunk(const std::string& type, const std::string& data);

// A PNG signature and IHDR claiming the size, followed by a tiny IDAT and IEND:
// the header is valid, the pixel data is not there.
std::string png_claiming_size(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t color_type);

std::string big_endian32(uint32_t value);

}  // namespace trevanquil::test
