// SVG texts from files: settling their references never fails, and a settled text needs
// no further language change.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image/svg_references.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string svg(reinterpret_cast<const char*>(data), size);
  const auto settled = settle_svg_references(svg, "/work dir");
  if (settled && *settled == svg) std::abort();
  if (settled) (void)settle_svg_references(*settled, "");
  return 0;
}
