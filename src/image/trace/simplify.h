#pragma once
// Fourth stage: pixel outlines made smooth. Staircase removal drops the inner corner of
// each one-pixel step, so a jagged slope becomes a straight line through its outer
// corners; smoothing marks sharp corners and refines the remaining outline by subdivision.

#include <cstdint>
#include <vector>

#include "image/trace/walk.h"

namespace trevanquil::trace {

struct PointF {
  double x = 0.0;
  double y = 0.0;
};

// Drops every corner that turns into the shape (the shape being on the outline's
// right) where one of its two edges is one pixel long and both neighbouring corners turn
// around the shape. Decided on the original corners.
Outline remove_staircase(const Outline& corners);

struct SmoothOutline {
  std::vector<PointF> points;    // closed: the last point joins the first
  std::vector<uint8_t> corner;  // 1 where the outline turns by more than the corner threshold
};

// Marks corners (a turn above CORNER_THRESHOLD_DEGREES), then up to MAX_ITERATIONS rounds:
// every segment longer than LENGTH_THRESHOLD that is not a straight edge between two
// corners gets a new point from the four-point interpolating scheme (corners stand in for
// neighbours beyond them, so curves do not bend around corners).
SmoothOutline smooth_outline(const Outline& corners);

// The turn between the directions a -> b and b -> c, in degrees, 0 to 180.
double turn_degrees(PointF a, PointF b, PointF c);

}  // namespace trevanquil::trace
