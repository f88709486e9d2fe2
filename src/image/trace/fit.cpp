#include "image/trace/fit.h"

#include <algorithm>
#include <cmath>

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {
namespace {

// Points closer than this to the chord make a straight edge.
constexpr double STRAIGHT_TOLERANCE = 0.1;
// A fitted curve that strays further than this from its points is split at the worst one.
constexpr double FIT_TOLERANCE = 1.0;

PointF unit(PointF from, PointF to) {
  double dx = to.x - from.x, dy = to.y - from.y;
  double length = std::hypot(dx, dy);
  if (length == 0.0) return {0.0, 0.0};
  return {dx / length, dy / length};
}

double distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool is_straight(const std::vector<PointF>& points) {
  PointF a = points.front(), b = points.back();
  double length = distance(a, b);
  if (length == 0.0) return false;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    double off = std::abs((b.x - a.x) * (points[i].y - a.y) - (b.y - a.y) * (points[i].x - a.x)) / length;
    if (off > STRAIGHT_TOLERANCE) return false;
  }
  return true;
}

}  // namespace

CurveSegment fit_cubic(const std::vector<PointF>& points, PointF start_tangent, PointF end_tangent) {
  PointF first = points.front(), last = points.back();
  double chord = distance(first, last);
  size_t m = points.size();
  // Chord-length parameters.
  std::vector<double> u(m, 0.0);
  for (size_t i = 1; i < m; ++i) u[i] = u[i - 1] + distance(points[i - 1], points[i]);
  double total = u[m - 1];
  double alpha1 = chord / 3.0, alpha2 = chord / 3.0;
  if (m > 2 && total > 0.0) {
    double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
    for (size_t i = 0; i < m; ++i) {
      double t = u[i] / total, s = 1.0 - t;
      double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
      PointF a1{start_tangent.x * b1, start_tangent.y * b1};
      PointF a2{end_tangent.x * b2, end_tangent.y * b2};
      c00 += a1.x * a1.x + a1.y * a1.y;
      c01 += a1.x * a2.x + a1.y * a2.y;
      c11 += a2.x * a2.x + a2.y * a2.y;
      double rx = points[i].x - (first.x * (b0 + b1) + last.x * (b2 + b3));
      double ry = points[i].y - (first.y * (b0 + b1) + last.y * (b2 + b3));
      x0 += a1.x * rx + a1.y * ry;
      x1 += a2.x * rx + a2.y * ry;
    }
    double det = c00 * c11 - c01 * c01;
    if (std::abs(det) > 1e-12) {
      double a = (x0 * c11 - x1 * c01) / det;
      double b = (c00 * x1 - c01 * x0) / det;
      // Keep the least-squares lengths only when they are sensible; a wild fit loops.
      double limit = std::max(chord, total) * 1.5;
      if (a > chord * 1e-3 && b > chord * 1e-3 && a < limit && b < limit) {
        alpha1 = a;
        alpha2 = b;
      }
    }
  }
  CurveSegment segment;
  segment.control1 = {first.x + start_tangent.x * alpha1, first.y + start_tangent.y * alpha1};
  segment.control2 = {last.x + end_tangent.x * alpha2, last.y + end_tangent.y * alpha2};
  segment.end = last;
  return segment;
}

namespace {

PointF bezier_at(PointF a, const CurveSegment& s, double t) {
  double u = 1.0 - t;
  double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
  return {b0 * a.x + b1 * s.control1.x + b2 * s.control2.x + b3 * s.end.x,
          b0 * a.y + b1 * s.control1.y + b2 * s.control2.y + b3 * s.end.y};
}

// Index of the interior point farthest from the curve (at its chord-length parameter), or 0
// when every point is within FIT_TOLERANCE.
size_t worst_point(const std::vector<PointF>& points, const CurveSegment& curve) {
  size_t m = points.size();
  std::vector<double> u(m, 0.0);
  for (size_t i = 1; i < m; ++i) u[i] = u[i - 1] + distance(points[i - 1], points[i]);
  double total = u[m - 1];
  if (total == 0.0) return 0;
  size_t worst = 0;
  double worst_distance = FIT_TOLERANCE;
  for (size_t i = 1; i + 1 < m; ++i) {
    double d = distance(points[i], bezier_at(points.front(), curve, u[i] / total));
    if (d > worst_distance) {
      worst_distance = d;
      worst = i;
    }
  }
  return worst;
}

void fit_piece(const std::vector<PointF>& points, PointF start_tangent, PointF end_tangent,
               std::vector<CurveSegment>& out) {
  CurveSegment curve = fit_cubic(points, start_tangent, end_tangent);
  size_t split = points.size() > 3 ? worst_point(points, curve) : 0;
  if (split == 0) {
    out.push_back(curve);
    return;
  }
  PointF across = unit(points[split - 1], points[split + 1]);
  std::vector<PointF> head(points.begin(), points.begin() + long(split) + 1);
  std::vector<PointF> tail(points.begin() + long(split), points.end());
  fit_piece(head, start_tangent, {-across.x, -across.y}, out);
  fit_piece(tail, across, end_tangent, out);
}

}  // namespace

FittedOutline fit_outline(const SmoothOutline& outline) {
  FittedOutline out;
  const auto& p = outline.points;
  const auto& corner = outline.corner;
  size_t n = p.size();
  if (n == 0) return out;
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    if (corner[i]) {
      start = i;
      break;
    }
  }
  out.start = p[start];
  auto at = [&](size_t k) { return p[(start + k) % n]; };
  auto is_corner = [&](size_t k) { return corner[(start + k) % n] != 0; };
  // Tangent leaving point k (a corner uses its next point only) and arriving at it.
  auto leaving = [&](size_t k) { return is_corner(k) ? unit(at(k), at(k + 1)) : unit(at(k + n - 1), at(k + 1)); };
  auto arriving_back = [&](size_t k) {
    return is_corner(k) ? unit(at(k), at(k + n - 1)) : unit(at(k + 1), at(k + n - 1));
  };

  std::vector<PointF> piece;
  size_t piece_start = 0;
  double turned = 0.0;
  piece.push_back(at(0));
  for (size_t k = 1; k <= n; ++k) {
    piece.push_back(at(k));
    bool end = k == n || is_corner(k);
    if (!end) {
      double turn = turn_degrees(at(k - 1), at(k), at(k + 1));
      if (turned + turn >= SPLICE_THRESHOLD_DEGREES) {
        end = true;
      } else {
        turned += turn;
      }
    }
    if (!end) continue;
    if (is_corner(piece_start) && is_corner(k) && is_straight(piece)) {
      out.segments.push_back(CurveSegment{true, {}, {}, piece.back()});
    } else {
      fit_piece(piece, leaving(piece_start), arriving_back(k), out.segments);
    }
    piece.clear();
    piece.push_back(at(k));
    piece_start = k;
    turned = 0.0;
  }
  return out;
}

}  // namespace trevanquil::trace
