#pragma once
// Pictures drawn by hand for the tracer's tests, and SVG drawn back into pixels.

#include <functional>
#include <string>

#include "image/trace/rgba_image.h"

namespace trevanquil::trace::test {

struct Rgba {
  uint8_t r, g, b, a;
};

// A picture whose pixel (x, y) has the colour paint(x, y) gives.
RgbaImage paint_image(uint32_t width, uint32_t height, const std::function<Rgba(uint32_t, uint32_t)>& paint);

// True when pixel (x, y)'s centre lies within `radius` of (cx, cy).
bool in_disc(uint32_t x, uint32_t y, double cx, double cy, double radius);

// The SVG drawn by librsvg at width x height onto transparency, unpremultiplied RGBA.
// Fails the calling test when librsvg refuses the text.
RgbaImage render_svg(const std::string& svg, uint32_t width, uint32_t height);

// Share of pixels (0 to 1) where `predicate(expected pixel, drawn pixel)` is false.
double mismatch_share(const RgbaImage& drawn, const std::function<bool(uint32_t, uint32_t, const uint8_t*)>& matches);

// Number of "<path " elements in the text.
size_t count_paths(const std::string& svg);

}  // namespace trevanquil::trace::test
