#pragma once
// First stage: the picture cut into connected regions of one colour class (colour mode) or
// into connected foreground regions (binary mode). Regions are 4-connected.

#include <cstdint>
#include <optional>
#include <vector>

#include "image/trace/rgba_image.h"

namespace trevanquil::trace {

inline constexpr uint32_t NO_COMPONENT = UINT32_MAX;

struct ComponentStats {
  uint32_t area = 0;
  uint64_t sum[3] = {0, 0, 0};  // red, green, blue over the region's pixels (colour mode only)
  PixelBox box;
  bool key = false;  // painted with the key colour: a transparent area
};

struct Components {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> label;  // per pixel: component id in raster order of first pixel, or NO_COMPONENT
  std::vector<ComponentStats> stats;
  // Pixel indices grouped by component: component c owns pixels[pixel_start[c] .. pixel_start[c + 1]).
  std::vector<uint32_t> pixel_start;
  std::vector<uint32_t> pixels;
  // Neighbouring components, with repeats: component c's are adjacent[adjacent_start[c] .. [c + 1]).
  std::vector<uint32_t> adjacent_start;
  std::vector<uint32_t> adjacent;

  uint32_t count() const { return uint32_t(stats.size()); }
};

// Colour mode: neighbours belong together when their colours agree in the COLOR_PRECISION
// high bits of each channel; pixels of exactly `key` form their own regions, marked key.
// Fills the adjacency lists.
Components find_color_components(const RgbaImage& image, std::optional<Rgb> key);

// Binary mode: the foreground is every pixel whose red value is below BINARY_RED_LIMIT;
// background pixels get NO_COMPONENT. No adjacency.
Components find_binary_components(const RgbaImage& image);

}  // namespace trevanquil::trace
