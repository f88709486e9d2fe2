#pragma once
// Fifth stage: a smoothed outline split into pieces and each piece fitted with one cubic
// Bezier curve (or a straight line between two corners). Pieces end at corners and
// wherever the outline has turned SPLICE_THRESHOLD_DEGREES since the piece began; a curve
// that strays more than a pixel from its points is split at the worst point and refitted.

#include <vector>

#include "image/trace/simplify.h"

namespace trevanquil::trace {

struct CurveSegment {
  bool line = false;  // a straight edge: only `end` counts
  PointF control1;
  PointF control2;
  PointF end;
};

struct FittedOutline {
  PointF start;
  std::vector<CurveSegment> segments;  // the last one ends at `start`
};

FittedOutline fit_outline(const SmoothOutline& outline);

// Least-squares cubic through points[0..] with fixed ends and end tangents (unit vectors,
// `start_tangent` leaving the first point, `end_tangent` pointing back from the last).
CurveSegment fit_cubic(const std::vector<PointF>& points, PointF start_tangent, PointF end_tangent);

}  // namespace trevanquil::trace
