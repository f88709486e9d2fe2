#pragma once
// libpng as the independent judge of the optimiser's output.

#include <cstdint>
#include <string>
#include <vector>

namespace trevanquil::test {

struct DecodedPng {
  bool ok = false;
  std::string error;
  uint32_t width = 0, height = 0;
  std::vector<uint16_t> rgba;  // every pixel as 16-bit RGBA, tRNS applied
};

// Decodes the whole file, trailing chunks included. With `check_crc` every chunk's
// checksum must be right; without, wrong ones are ignored.
DecodedPng decode_with_libpng(const std::string& file, bool check_crc = true);

}  // namespace trevanquil::test
