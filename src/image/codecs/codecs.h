#pragma once
// One decoder per format, each over the whole file in memory. Every decoder reads the
// image size from the header and calls check_decode_budget before it reserves pixels.
// Errors name the format and carry the library's own description.

#include <string_view>

#include "image/decoded_image.h"

namespace trevanquil {

Result<DecodedImage> decode_png(std::string_view bytes);
Result<DecodedImage> decode_jpeg(std::string_view bytes);

}  // namespace trevanquil
