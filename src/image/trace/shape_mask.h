#pragma once
// One layer's pixels as a mask over its bounding box, with a one-pixel empty border so
// that outline walking never reads outside it.

#include <cstdint>
#include <vector>

#include "image/trace/cluster.h"
#include "image/trace/merge.h"

namespace trevanquil::trace {

struct ShapeMask {
  PixelBox box;
  uint32_t stride = 0;         // box.width + 2
  std::vector<uint8_t> cells;  // (box.width + 2) * (box.height + 2); 1 = inside

  // Coordinates relative to the box; -1 and width/height fall on the empty border.
  bool inside(int32_t x, int32_t y) const { return cells[size_t(y + 1) * stride + size_t(x + 1)] != 0; }
  void set(int32_t x, int32_t y) { cells[size_t(y + 1) * stride + size_t(x + 1)] = 1; }
};

ShapeMask empty_mask(PixelBox box);

ShapeMask build_shape_mask(const Components& components, const LayerPlan& plan, const Layer& layer);

// The same into `mask`, reusing its storage.
void build_shape_mask(const Components& components, const LayerPlan& plan, const Layer& layer, ShapeMask& mask);

}  // namespace trevanquil::trace
