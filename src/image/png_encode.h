#pragma once
// PNG encoding of a decoded image with libspng: fast zlib compression, the row filter
// chosen adaptively per row, colour type and bit depth taken from the layout unchanged.

#include <string>

#include "image/decoded_image.h"

namespace trevanquil {

// The PNG file's bytes. Float layouts have no PNG form and fail with a text naming the
// layout; encoder failures carry libspng's description.
Result<std::string> encode_png(const DecodedImage& image);

}  // namespace trevanquil
