#pragma once
// SVG text to PNG bytes, drawn by librsvg with cairo into a buffer of our own.

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

struct SvgRenderOutput {
  uint32_t width = 0;
  uint32_t height = 0;
  std::string png;  // 8-bit RGBA with straight alpha
};

// Renders `svg` at width x height pixels, 0 meaning the document's own size on that axis
// (see svg_canvas.h for the size rules). The picture is stretched to fill the canvas;
// everything outside its shapes stays transparent. Text is drawn with the system's fonts.
// Image references: data URLs, and files in or below the current folder (relative paths
// resolve against it); no network address is ever fetched. Canvases wider or taller than
// cairo's 32767-pixel limit are drawn tile by tile.
//
// Errors: "SVG data parsing failed cause <the parser's description>", "SVG has an invalid
// size", "the maximum number of SVG elements has been reached", "Failed to create image
// surface" (see plan_svg_canvas, or the canvas memory cannot be had), "Failed to encode
// png data". Thread-safe; keeps no state between calls.
Result<SvgRenderOutput> render_svg_to_png(std::string_view svg, uint32_t width, uint32_t height);

}  // namespace trevanquil
