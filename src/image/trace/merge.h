#pragma once
// Second stage: regions merged into stacked layers. The smallest region is merged into the
// neighbour closest in colour, again and again; a region of at least SPECKLE_AREA pixels
// whose colour differs from that neighbour by at least LAYER_DIFFERENCE is kept as a layer
// of its own (drawn on top of the one it merged into). Layers hold every pixel merged into
// them, so larger layers lie beneath smaller ones and are drawn first.

#include <cstdint>
#include <vector>

#include "image/trace/cluster.h"

namespace trevanquil::trace {

struct Layer {
  uint32_t first = 0;  // run in LayerPlan::component_order
  uint32_t component_count = 0;
  uint64_t area = 0;
  PixelBox box;
  Rgb color;
};

struct LayerPlan {
  std::vector<uint32_t> component_order;  // component ids; each layer's components are one run
  std::vector<Layer> layers;              // drawing order
};

// Colour mode. Key regions are never drawn; those of at least SPECKLE_AREA pixels never merge.
LayerPlan merge_stacked_layers(const Components& components);

// Binary mode: every foreground region of at least SPECKLE_AREA pixels, in black, in raster
// order of its first pixel.
LayerPlan binary_layers(const Components& components);

}  // namespace trevanquil::trace
