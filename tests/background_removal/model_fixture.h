#pragma once
// Small ONNX models with the background-removal contract (and models that break it),
// written at test time by make_models.py with Debian's python3-onnx.

#include <string>

#include "image/decoded_image.h"
#include "support/test_support.h"

namespace trevanquil::test {

class TestModels {
 public:
  TestModels();
  std::string path(const std::string& name) const { return folder_ / (name + ".onnx"); }

 private:
  TempDir folder_;
};

// An 8-bit image of the given layout filled by `value(x, y, channel)`.
template <class Fill>
DecodedImage make_image(uint32_t width, uint32_t height, PixelLayout layout, Fill value) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.layout = layout;
  const unsigned channels = channel_count(layout);
  image.pixels.resize(static_cast<size_t>(width) * height * channels);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (unsigned c = 0; c < channels; ++c)
        image.pixels[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<uint8_t>(value(x, y, c));
  return image;
}

}  // namespace trevanquil::test
