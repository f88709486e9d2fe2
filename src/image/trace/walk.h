#pragma once
// Third stage: outlines walked along pixel edges. Every outline keeps the shape on its
// right-hand side (y grows downwards), so the outer outline runs clockwise on screen and
// holes run the other way. Shapes are 4-connected: where two shape pixels touch only at a
// corner, the walk turns to stay with the pixel it is on.

#include <cstdint>
#include <vector>

#include "image/trace/shape_mask.h"

namespace trevanquil::trace {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Corner points of one closed outline (the closing edge back to the first point is implied),
// in coordinates relative to the mask's box.
using Outline = std::vector<Point>;

// The outer outline of the shape (its 4-connected pixels, starting at the top-left corner of
// its first pixel in raster order), then one outline per hole: per 8-connected group of
// outside pixels that the shape encloses, in raster order of the hole's first pixel; holes
// of fewer than SPECKLE_AREA pixels are left out (filled). Empty when the mask holds no pixel.
std::vector<Outline> walk_outlines(const ShapeMask& mask);

// The same, with a scratch buffer the caller keeps between shapes.
std::vector<Outline> walk_outlines(const ShapeMask& mask, std::vector<uint8_t>& walked);

}  // namespace trevanquil::trace
