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

// Walks one closed outline from `start` heading `start_direction`, marking in `walked` each
// shape pixel whose bottom edge it passes (heading west), so no outline is walked twice.
// Answers the corners and twice the enclosed area (positive: clockwise on screen).
Outline walk_one(const ShapeMask& mask, Point start, int start_direction, std::vector<uint8_t>& walked,
                 int64_t& area2) {
  Outline corners;
  Point v = start;
  int d = start_direction;
  area2 = 0;
  do {
    if (d == 2) walked[size_t(v.y) * mask.stride + size_t(v.x)] = 1;  // pixel (v.x - 1, v.y - 1), padded
    Point from = v;
    v.x += STEP_X[d];
    v.y += STEP_Y[d];
    area2 += int64_t(from.x) * v.y - int64_t(v.x) * from.y;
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

std::vector<Outline> walk_outlines(const ShapeMask& mask, std::vector<uint8_t>& walked) {
  std::vector<Outline> outlines;
  auto width = int32_t(mask.box.width), height = int32_t(mask.box.height);
  walked.assign(mask.cells.size(), 0);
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
  int64_t area2 = 0;
  outlines.push_back(walk_one(mask, first, 0, walked, area2));

  // Every other outline is a hole's. Each passes under some shape pixel heading west; the
  // first such pixel in raster order lies just above the hole's first pixel.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      size_t cell = size_t(y + 1) * mask.stride + size_t(x + 1);
      if (!mask.cells[cell] || mask.cells[cell + mask.stride] || walked[cell]) continue;
      Outline hole = walk_one(mask, Point{x + 1, y + 1}, 2, walked, area2);
      // The hole's pixels are exactly the area it encloses; small holes are filled.
      if (-area2 >= 2 * int64_t(SPECKLE_AREA)) outlines.push_back(std::move(hole));
    }
  }
  return outlines;
}

std::vector<Outline> walk_outlines(const ShapeMask& mask) {
  std::vector<uint8_t> walked;
  return walk_outlines(mask, walked);
}

}  // namespace trevanquil::trace
