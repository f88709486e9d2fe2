#pragma once
// From the concatenated image data to plain pixel rows: inflating, unfiltering and
// de-interlacing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "image/png_optimize/png_header.h"
#include "lib/result.h"

namespace trevanquil::png {

// Rows of `row_bytes(header, header.width)` bytes each, top to bottom, without filter
// bytes and never interlaced; sub-byte samples stay packed, leftmost in the high bits.
Result<std::vector<uint8_t>> decode_pixels(const Header& header, std::string_view image_data);

}  // namespace trevanquil::png
