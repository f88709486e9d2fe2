#pragma once
// One decoder per format, each over the whole file in memory. Every decoder reads the
// image size from the header and calls check_decode_budget before it reserves pixels.
// Errors name the format and carry the library's own description.

#include <string_view>

#include "image/decoded_image.h"

namespace trevanquil {

Result<DecodedImage> decode_bmp(std::string_view bytes);
Result<DecodedImage> decode_dds(std::string_view bytes);
Result<DecodedImage> decode_exr(std::string_view bytes);
Result<DecodedImage> decode_farbfeld(std::string_view bytes);
Result<DecodedImage> decode_gif(std::string_view bytes);
Result<DecodedImage> decode_hdr(std::string_view bytes);
Result<DecodedImage> decode_ico(std::string_view bytes);
Result<DecodedImage> decode_jpeg(std::string_view bytes);
Result<DecodedImage> decode_png(std::string_view bytes);
Result<DecodedImage> decode_pnm(std::string_view bytes);
Result<DecodedImage> decode_qoi(std::string_view bytes);
Result<DecodedImage> decode_tga(std::string_view bytes);
Result<DecodedImage> decode_tiff(std::string_view bytes);
Result<DecodedImage> decode_webp(std::string_view bytes);

}  // namespace trevanquil
