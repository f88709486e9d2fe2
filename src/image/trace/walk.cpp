#include "image/trace/walk.h"

#include "image/trace/trace_settings.h"

namespace trevanquil::trace {
namespace {

// Directions: east, south, west, north (y downwards).
constexpr int32_t STEP_X[4] = {1, 0, -1, 0};
constexpr int32_t STEP_Y[4] = {0, 1, 0, -1};
// The pixel ahead on the right and ahead on the left of a vertex, per direction,
// as offsets from the vertex (a pixel is named by its top-left corner).
constexpr int32_t RIGHT_X[4] = {0, -1, -1, 0};
constexpr int32_t RIGHT_Y[4] = {0, 0, -1, -1};
constexpr int32_t LEFT_X[4] = {0, 0, -1, -1};
constexpr int32_t LEFT_Y[4] = {-1, 0, 0, -1};

Outline walk_one(const ShapeMask& mask, Point start, int start_direction) {
  Outline corners;
  Point v = start;
  int d = start_direction;
  do {
    v.x += STEP_X[d];
    v.y += STEP_Y[d];
    bool right = mask.inside(v.x + RIGHT_X[d], v.y + RIGHT_Y[d]);
    bool left = mask.inside(v.x + LEFT_X[d], v.y + LEFT_Y[d]);
    int next = !right ? (d + 1) & 3 : left ? (d + 3) & 3 : d;
    if (next != d) corners.push_back(v);
    d = next;
  } while (!(v == start && d == start_direction));
  // Begin at the start corner, which the walk reached last.
  if (!corners.empty() && corners.back() == start) {
    corners.pop_back();
    corners.insert(corners.begin(), start);
  }
  return corners;
}

}  // namespace

std::vector<Outline> walk_outlines(const ShapeMask& mask) {
  std::vector<Outline> outlines;
  auto width = int32_t(mask.box.width), height = int32_t(mask.box.height);
  Point first{-1, -1};
  for (int32_t y = 0; y < height && first.x < 0; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (mask.inside(x, y)) {
        first = {x, y};
        break;
      }
    }
  }
  if (first.x < 0) return outlines;
  outlines.push_back(walk_one(mask, first, 0));

  // Outside pixels reachable from the border (8-connected) are not holes.
  uint32_t stride = mask.stride;
  std::vector<uint8_t> seen(mask.cells.size(), 0);  // 1 = outside, 2 = hole already walked
  std::vector<uint32_t> stack;
  auto flood = [&](uint32_t seed, uint8_t mark) {
    size_t area = 0;
    stack.push_back(seed);
    seen[seed] = mark;
    while (!stack.empty()) {
      uint32_t cell = stack.back();
      stack.pop_back();
      ++area;
      uint32_t cx = cell % stride, cy = cell / stride;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int64_t nx = int64_t(cx) + dx, ny = int64_t(cy) + dy;
          if (nx < 0 || ny < 0 || nx >= int64_t(stride) || ny >= int64_t(height + 2)) continue;
          uint32_t n = uint32_t(ny * stride + nx);
          if (seen[n] || mask.cells[n]) continue;
          seen[n] = mark;
          stack.push_back(n);
        }
      }
    }
    return area;
  };
  flood(0, 1);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t cell = uint32_t(y + 1) * stride + uint32_t(x + 1);
      if (seen[cell] || mask.cells[cell]) continue;
      // First pixel of a hole in raster order: the shape lies above it, so its top edge
      // is walked westwards with the shape on the right.
      size_t area = flood(cell, 2);
      if (area >= size_t(SPECKLE_AREA)) outlines.push_back(walk_one(mask, Point{x + 1, y}, 2));
    }
  }
  return outlines;
}

}  // namespace trevanquil::trace
