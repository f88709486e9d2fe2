#pragma once
// One small file of every accepted format, encoded at test time with the format's own
// library (or written byte by byte where the format is simple), with the picture a
// correct decoder must give.

#include <string>
#include <vector>

#include "image/decoded_image.h"

namespace trevanquil::test {

struct FormatFixture {
  std::string format;     // the decoder family: "png", "jpeg", "tiff", ...
  std::string bytes;      // the whole file
  DecodedImage expected;  // size and layout always; pixels when `exact`
  bool exact = true;      // lossless formats must give exactly `expected.pixels`
};

// Files of 5 x 3 pixels (odd sizes catch stride mistakes) in every accepted format.
std::vector<FormatFixture> make_format_fixtures();

// The decoder family an accepted extension names: "jpg" -> "jpeg", "tif" -> "tiff".
std::string format_of_extension(const std::string& extension);

}  // namespace trevanquil::test
