// The PNG reader and optimiser on arbitrary bytes: every input either fails with a text
// or optimises into a file that optimises again without failing and without growing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/png_optimize/png_optimize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small limits keep each run short; the reading code is the same at any limit.
  trevanquil::PngOptimizeLimits limits;
  limits.max_raw_bytes = 1 << 18;
  limits.final_level = 1;
  limits.max_threads = 1;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto optimized = trevanquil::optimize_png_data(input, limits);
  if (!optimized) return 0;
  auto again = trevanquil::optimize_png_data(*optimized, limits);
  if (!again) __builtin_trap();  // our own output must always read back
  if (again->size() > optimized->size()) __builtin_trap();  // its own image data stays a candidate
  return 0;
}
