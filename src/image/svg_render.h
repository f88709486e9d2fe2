#pragma once
// SVG text to PNG bytes, drawn by librsvg with cairo into a buffer of our own.

#include <cstdint>
#include <functional>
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
// Image references: data URLs, absolute paths and file URLs, and relative paths taken from
// the current folder; no network address is ever fetched. `systemLanguage` is tested
// against ["en"] whatever the locale. Canvases wider or taller than
// cairo's 32767-pixel limit are drawn tile by tile.
//
// Errors: "SVG rendering needs librsvg: <loader's text>" (the library is loaded on the
// first call), "SVG data parsing failed cause <the parser's description>", "SVG has an invalid
// size", "the maximum number of SVG elements has been reached", "Failed to create image
// surface" (see plan_svg_canvas, or the canvas memory cannot be had), "Failed to encode
// png data". Thread-safe; keeps no state between calls.
//
// The drawing runs in a helper process (see svg_render_helper.h) with a memory budget and
// a processor-time limit that grow with the text and the canvas, so a hostile document
// fails with "SVG rendering stopped: it exceeded its memory limit" or "... its time
// limit" and the caller's process is untouched.
Result<SvgRenderOutput> render_svg_to_png(std::string_view svg, uint32_t width, uint32_t height);

// The same drawing in this process, without those bounds: for the helper itself.
// `before_drawing`, when given, is called with the canvas's pixel count once the
// document is read and before the canvas is made; its error ends the render.
Result<SvgRenderOutput> render_svg_here(std::string_view svg, uint32_t width, uint32_t height,
                                        const std::function<Status(uint64_t canvas_pixels)>& before_drawing = {});

inline constexpr std::string_view SVG_MEMORY_LIMIT_ERROR = "SVG rendering stopped: it exceeded its memory limit";
inline constexpr std::string_view SVG_TIME_LIMIT_ERROR = "SVG rendering stopped: it exceeded its time limit";

// Memory and time a render may use: a base, a share per byte of SVG text while it is
// read, and a share per byte of canvas while it is drawn (up to a ceiling that still leaves
// room for the canvas itself).
inline constexpr uint64_t SVG_BASE_MEMORY = uint64_t{256} << 20;
inline constexpr uint64_t SVG_MEMORY_PER_TEXT_BYTE = 64;
inline constexpr uint64_t SVG_MEMORY_PER_CANVAS_BYTE = 8;
inline constexpr uint64_t SVG_DRAWING_MEMORY_CEILING = uint64_t{2} << 30;
inline constexpr uint64_t SVG_BASE_CPU_SECONDS = 10;
inline constexpr uint64_t SVG_CANVAS_PIXELS_PER_CPU_SECOND = 2'000'000;
inline constexpr uint64_t SVG_CPU_CEILING_SECONDS = 60;

}  // namespace trevanquil
