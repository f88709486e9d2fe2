/*
 * Rasterises one layer into a bordered mask: the cells are zeroed for the layer's box plus a
 * one-cell border, then every pixel of each component in the layer's run of component_order is set
 * at its position relative to the box.
 */
#include "image/trace/shape_mask.h"

namespace trevanquil::trace {

ShapeMask empty_mask(PixelBox box) {
  ShapeMask mask;
  mask.box = box;
  mask.stride = box.width + 2;
  mask.cells.assign(size_t(box.width + 2) * (box.height + 2), 0);
  return mask;
}

ShapeMask build_shape_mask(const Components& components, const LayerPlan& plan, const Layer& layer) {
  ShapeMask mask;
  build_shape_mask(components, plan, layer, mask);
  return mask;
}

void build_shape_mask(const Components& components, const LayerPlan& plan, const Layer& layer, ShapeMask& mask) {
  mask.box = layer.box;
  mask.stride = layer.box.width + 2;
  mask.cells.assign(size_t(layer.box.width + 2) * (layer.box.height + 2), 0);
  uint32_t width = components.width;
  for (uint32_t k = 0; k < layer.component_count; ++k) {
    uint32_t c = plan.component_order[layer.first + k];
    for (uint32_t p = components.pixel_start[c]; p < components.pixel_start[c + 1]; ++p) {
      uint32_t pixel = components.pixels[p];
      // Pixel indices are row-major in components.width; index 1005 with width 100 is (5, 10).
      mask.set(int32_t(pixel % width - layer.box.x0), int32_t(pixel / width - layer.box.y0));
    }
  }
}

}  // namespace trevanquil::trace
