#pragma once
// The image header (IHDR) and the sizes that follow from it.

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil::png {

enum ColourType : uint8_t { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGBA = 6 };

struct Header {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bit_depth = 8;
  uint8_t colour_type = RGB;
  bool interlaced = false;
};

// Checks every field against the format's rules and the raw image size, computed in
// 64 bits, against `max_raw_bytes`; the error names the bad field.
Result<Header> parse_header(std::string_view ihdr_data, uint64_t max_raw_bytes);

std::string header_data(const Header& header);  // the 13 bytes of IHDR, never interlaced

int channel_count(uint8_t colour_type);
// Bytes of one unfiltered row of `width` pixels (sub-byte samples packed).
uint64_t row_bytes(const Header& header, uint64_t width);
// Bytes between a pixel and the one left of it, as filters use it (at least 1).
size_t filter_stride(const Header& header);

// The size of the decompressed image data (filter bytes included), or 0 when it does
// not fit in 64 bits.
uint64_t raw_data_size(const Header& header);

// One pass of the interlace scheme (the whole image when not interlaced).
struct Pass {
  uint32_t x0, y0, dx, dy;
  uint32_t width, height;
};
int pass_count(const Header& header);
Pass pass_geometry(const Header& header, int pass);

}  // namespace trevanquil::png
