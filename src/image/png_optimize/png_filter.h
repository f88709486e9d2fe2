#pragma once
// Row filtering of plain pixel rows into the image data that is compressed.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "image/png_optimize/png_image.h"

namespace trevanquil::png {

enum class FilterStrategy {
  None,     // filter type 0 on every row
  Sub,      // filter type 1 on every row
  Entropy,  // per row, the filter whose bytes have the lowest entropy
  Bigrams,  // per row, the filter whose bytes form the fewest distinct adjacent pairs
};

inline constexpr FilterStrategy ALL_FILTER_STRATEGIES[] = {FilterStrategy::None, FilterStrategy::Sub,
                                                           FilterStrategy::Entropy, FilterStrategy::Bigrams};

// The predictor of filter type 4 from the left, upper and upper-left bytes.
inline uint8_t paeth_predictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

std::string_view strategy_name(FilterStrategy strategy);

// Each row as its filter byte followed by the filtered row; thread-safe.
std::vector<uint8_t> filter_image(const Image& image, FilterStrategy strategy);

}  // namespace trevanquil::png
