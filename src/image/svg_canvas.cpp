#include "image/svg_canvas.h"

namespace trevanquil {

uint32_t saturating_pixels(float size) {
  if (!(size > 0.0f)) return 0;
  if (size >= 4294967295.0f) return UINT32_MAX;
  return static_cast<uint32_t>(size);
}

Result<SvgCanvasPlan> plan_svg_canvas(float reference_width, float reference_height, uint32_t requested_width,
                                      uint32_t requested_height) {
  SvgCanvasPlan plan;
  plan.width = requested_width ? requested_width : saturating_pixels(reference_width);
  plan.height = requested_height ? requested_height : saturating_pixels(reference_height);
  if (plan.width == 0 || plan.height == 0 || plan.width > MAX_SVG_CANVAS_WIDTH ||
      uint64_t{plan.width} * plan.height * 4 >= (uint64_t{1} << 32)) {
    return make_error("Failed to create image surface");
  }
  plan.scale_x = static_cast<float>(plan.width) / reference_width;
  plan.scale_y = static_cast<float>(plan.height) / reference_height;
  return plan;
}

}  // namespace trevanquil
