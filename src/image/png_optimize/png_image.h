#pragma once
// A decoded image with the chunks whose meaning depends on its colour type and depth,
// and the sample accessors the reductions share.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/png_optimize/png_header.h"

namespace trevanquil::png {

// The chunks that a change of colour type or bit depth must rewrite. An RGB image may
// carry a suggested palette in `plte`.
struct ColourChunks {
  std::optional<std::string> plte, trns, bkgd, sbit, hist;
};

struct Image {
  Header header;                // never interlaced
  std::vector<uint8_t> pixels;  // rows of row_bytes(header, width) bytes
  ColourChunks colour;
  bool colour_rewritten = false;  // header or colour chunks differ from the input's
};

inline size_t image_row_bytes(const Image& image) {
  return static_cast<size_t>(row_bytes(image.header, image.header.width));
}

// Sample `index` of a packed row at `depth` bits (1, 2, 4, 8 or 16).
inline unsigned get_sample(const uint8_t* row, size_t index, unsigned depth) {
  if (depth == 8) return row[index];
  if (depth == 16) return unsigned(row[2 * index] << 8) | row[2 * index + 1];
  const size_t bit = index * depth;
  return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// Writes a sample into a row that was zeroed first.
inline void put_sample(uint8_t* row, size_t index, unsigned depth, unsigned value) {
  if (depth == 8) {
    row[index] = static_cast<uint8_t>(value);
  } else if (depth == 16) {
    row[2 * index] = static_cast<uint8_t>(value >> 8);
    row[2 * index + 1] = static_cast<uint8_t>(value);
  } else {
    const size_t bit = index * depth;
    row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (value << (8 - depth - bit % 8)));
  }
}

// The largest of the first `count` values of an sBIT chunk: what one grey sample needs.
inline uint8_t largest_sbit(const std::string& sbit, size_t count) {
  uint8_t largest = 0;
  for (size_t i = 0; i < count && i < sbit.size(); ++i) largest = std::max(largest, static_cast<uint8_t>(sbit[i]));
  return largest;
}

}  // namespace trevanquil::png
