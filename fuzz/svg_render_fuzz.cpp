// SVG text through the bounded renderer, as the commands call it: every document either
// renders or fails with an error, within the helper's memory and time limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/svg_render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view svg(reinterpret_cast<const char*>(data), size);
  // A small canvas: the fuzzer looks for documents, not for large pictures.
  (void)trevanquil::render_svg_to_png(svg, 64, 64);
  return 0;
}
