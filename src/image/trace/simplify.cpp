/*
 * Turns integer corner outlines into smooth point loops. remove_staircase classifies every corner
 * once by the sign of the cross product of its incoming and outgoing edges, then drops the inner
 * step corners. smooth_outline converts the points to doubles, flags corners with turn_degrees and
 * then repeatedly inserts new points until a round adds none or MAX_ITERATIONS rounds pass.
 */
#include "image/trace/simplify.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {

Outline remove_staircase(const Outline& corners) {
  size_t n = corners.size();
  if (n < 5) return corners;  // a rectangle has nothing to remove
  // > 0: a right turn, around the shape; < 0: a turn into it.
  std::vector<int8_t> turn(n);
  std::vector<uint8_t> unit_edge(n);
  for (size_t i = 0; i < n; ++i) {
    Point prev = corners[(i + n - 1) % n];
    Point cur = corners[i];
    Point next = corners[(i + 1) % n];
    int64_t in_x = cur.x - prev.x, in_y = cur.y - prev.y;
    int64_t out_x = next.x - cur.x, out_y = next.y - cur.y;
    int64_t cross = in_x * out_y - in_y * out_x;
    turn[i] = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    unit_edge[i] = (std::abs(in_x) + std::abs(in_y) == 1) || (std::abs(out_x) + std::abs(out_y) == 1);
  }
  Outline kept;
  kept.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // An inner step corner sits between two outer ones; two inner corners side by side
    // are a notch, which stays.
    bool step = turn[i] < 0 && unit_edge[i] && turn[(i + n - 1) % n] > 0 && turn[(i + 1) % n] > 0;
    if (!step) kept.push_back(corners[i]);
  }
  // When dropping would leave fewer than three corners, the original outline is returned
  // unchanged.
  return kept.size() >= 3 ? kept : corners;
}

double turn_degrees(PointF a, PointF b, PointF c) {
  double ux = b.x - a.x, uy = b.y - a.y;
  double vx = c.x - b.x, vy = c.y - b.y;
  double cross = ux * vy - uy * vx;
  double dot = ux * vx + uy * vy;
  // A repeated point gives no direction, so it counts as no turn.
  if (cross == 0.0 && dot == 0.0) return 0.0;
  return std::abs(std::atan2(cross, dot)) * 180.0 / std::numbers::pi;
}

namespace {

double distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

SmoothOutline smooth_outline(const Outline& corners) {
  SmoothOutline out;
  size_t n = corners.size();
  out.points.reserve(n);
  for (const Point& p : corners) out.points.push_back({double(p.x), double(p.y)});
  out.corner.assign(n, 0);
  if (n < 3) return out;
  for (size_t i = 0; i < n; ++i) {
    double turn = turn_degrees(out.points[(i + n - 1) % n], out.points[i], out.points[(i + 1) % n]);
    out.corner[i] = turn > CORNER_THRESHOLD_DEGREES ? 1 : 0;
  }

  for (int round = 0; round < MAX_ITERATIONS; ++round) {
    const auto& p = out.points;
    const auto& corner = out.corner;
    size_t count = p.size();
    SmoothOutline next;
    next.points.reserve(count * 2);
    next.corner.reserve(count * 2);
    bool changed = false;
    for (size_t i = 0; i < count; ++i) {
      size_t j = (i + 1) % count;
      next.points.push_back(p[i]);
      next.corner.push_back(corner[i]);
      // Every point is copied; only segments longer than the threshold that do not join two
      // corners get a new point after them.
      if (distance(p[i], p[j]) <= LENGTH_THRESHOLD || (corner[i] && corner[j])) continue;
      PointF before = corner[i] ? p[i] : p[(i + count - 1) % count];
      PointF after = corner[j] ? p[j] : p[(j + 1) % count];
      // Weights (-1, 9, 9, -1) / 16: evenly spaced points on a line at 0, 1, 2, 3 give (0 + 9 + 18
      // - 3) / 16 = 1.5, the midpoint.
      PointF inserted{(-before.x + 9.0 * p[i].x + 9.0 * p[j].x - after.x) / 16.0,
                      (-before.y + 9.0 * p[i].y + 9.0 * p[j].y - after.y) / 16.0};
      next.points.push_back(inserted);
      next.corner.push_back(0);
      changed = true;
    }
    out = std::move(next);
    // Each round can nearly double the point count, so the loop stops as soon as a round inserts
    // nothing.
    if (!changed) break;
  }
  return out;
}

}  // namespace trevanquil::trace
