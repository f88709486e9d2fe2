#pragma once
// How big the PNG of an SVG becomes and how the picture is scaled onto it. Each axis is
// decided on its own: a requested size of 0 takes the document's reference size (its
// view box, else its width and height) truncated toward zero; the scale is the canvas
// size over the reference size, in single precision, so both sizes requested stretch
// the picture to fill the canvas.

#include <cstdint>

#include "lib/result.h"

namespace trevanquil {

struct SvgCanvasPlan {
  uint32_t width = 0;
  uint32_t height = 0;
  float scale_x = 1;
  float scale_y = 1;
};

// Widest canvas whose rows still fit a signed 32-bit byte stride.
inline constexpr uint32_t MAX_SVG_CANVAS_WIDTH = 536870911;

// Truncates toward zero into 0..4294967295: negative and NaN give 0, larger values the maximum.
uint32_t saturating_pixels(float size);

// The canvas for a reference size and the requested sizes (0 = the reference's own).
// Fails with "Failed to create image surface" when a side is 0, the width is above
// MAX_SVG_CANVAS_WIDTH, or width * height * 4 reaches 4 GiB.
Result<SvgCanvasPlan> plan_svg_canvas(float reference_width, float reference_height, uint32_t requested_width,
                                      uint32_t requested_height);

}  // namespace trevanquil
