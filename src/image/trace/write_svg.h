#pragma once
// Last stage: the SVG text. One path per shape, in drawing order; coordinates are relative
// to the shape's origin, which the path's transform moves into place.

#include <cstdint>
#include <string>
#include <vector>

#include "image/trace/fit.h"
#include "image/trace/rgba_image.h"

namespace trevanquil::trace {

struct ShapePath {
  std::string data;  // the d attribute
  Rgb color;
  uint32_t x = 0;
  uint32_t y = 0;
};

// Appends a number with at most PATH_PRECISION decimals, trailing zeros and a zero before the
// point dropped ("1.5", "-2", "0", ".25", "-.5").
void append_number(std::string& out, double value);

// Appends "M x,y", one "C ...", "L x,y", "H x" or "V y" per segment, and "Z"; a closing line
// segment is left to the "Z", and no separator stands before a minus sign
// ("M1,2C3-1 4,5 6,7L8,9V4H0Z").
void append_outline_data(std::string& out, const FittedOutline& outline);

// The whole document, every line ended by a line feed.
std::string svg_document(uint32_t width, uint32_t height, const std::vector<ShapePath>& paths);

}  // namespace trevanquil::trace
