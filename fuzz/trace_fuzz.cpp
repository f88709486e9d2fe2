// The tracer on arbitrary small pictures: byte 0 picks the mode, bytes 1 and 2 the width and
// height (1 to 64), the rest are RGBA pixels (repeated to fill the picture). Each trace must
// finish, answer an SVG and give the same text on one thread as on several.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image/trace/tracer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  using namespace trevanquil::trace;
  ColorMode mode = (data[0] & 1) ? ColorMode::colour : ColorMode::binary;
  uint32_t width = data[1] % 64 + 1, height = data[2] % 64 + 1;
  const uint8_t* pixels = data + 3;
  size_t available = size - 3;
  RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = pixels[i % available];
  auto one = trace_to_svg(image, mode, 1);
  if (!one.ok()) return 0;
  auto many = trace_to_svg(image, mode, 3);
  if (!many.ok() || *many != *one) std::abort();
  if (one->rfind("<?xml", 0) != 0 || one->find("</svg>\n") == std::string::npos) std::abort();
  return 0;
}
