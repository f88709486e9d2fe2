/*
 * Helpers for the tracer tests. They build RGBA pictures pixel by pixel, test disc membership by
 * pixel centre, draw SVG text back into unpremultiplied RGBA through librsvg and cairo, measure
 * the share of pixels failing a check, and count path elements. All pictures are row-major with
 * four bytes per pixel.
 */
#include "trace_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

namespace trevanquil::trace::test {

RgbaImage paint_image(uint32_t width, uint32_t height, const std::function<Rgba(uint32_t, uint32_t)>& paint) {
  // Row-major, four bytes per pixel. The size_t cast keeps the buffer size from wrapping.
  RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      Rgba c = paint(x, y);
      uint8_t* p = image.rgba.data() + (size_t(y) * width + x) * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return image;
}

bool in_disc(uint32_t x, uint32_t y, double cx, double cy, double radius) {
  // Adding 0.5 moves to the pixel's centre. Pixel (49, 49) has its centre at (49.5, 49.5), half a
  // pixel from (50, 50) on each axis.
  double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= radius * radius;
}

RgbaImage render_svg(const std::string& svg, uint32_t width, uint32_t height) {
  // Zero-filled so that a refused SVG yields a fully transparent picture of the right size.
  RgbaImage out{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    // ADD_FAILURE records the failure but lets the function return, so callers still index a
    // correctly sized image.
    ADD_FAILURE() << "librsvg refused the SVG: " << (error ? error->message : "?");
    if (error) g_error_free(error);
    return out;
  }
  // CAIRO_FORMAT_ARGB32 stores premultiplied 32-bit native-endian words, so reading a uint32_t
  // puts alpha in the top byte on any byte order.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  cairo_t* cr = cairo_create(surface);
  // The viewport spans the whole surface, so the document is fitted to width x height.
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
    ADD_FAILURE() << "librsvg could not draw the SVG: " << (error ? error->message : "?");
    if (error) g_error_free(error);
  }
  // Flush before reading the surface's memory directly, so pending drawing is written.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are addressed by stride, which may exceed width x 4.
      uint32_t argb = *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + x * 4);
      uint8_t a = uint8_t(argb >> 24);
      uint8_t* p = out.rgba.data() + (size_t(y) * width + x) * 4;
      auto channel = [&](int shift) {
        uint32_t v = (argb >> shift) & 255;
        // Undoes the premultiplication with rounding: v = 100 at a = 128 gives (25500 + 64) / 128
        // = 199. The result is capped at 255, and alpha 0 gives 0.
        return a == 0 ? uint8_t(0) : uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      };
      p[0] = channel(16);
      p[1] = channel(8);
      p[2] = channel(0);
      p[3] = a;
    }
  }
  // The context is destroyed before the surface it draws on.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return out;
}

double mismatch_share(const RgbaImage& drawn, const std::function<bool(uint32_t, uint32_t, const uint8_t*)>& matches) {
  size_t wrong = 0;
  for (uint32_t y = 0; y < drawn.height; ++y) {
    for (uint32_t x = 0; x < drawn.width; ++x) {
      if (!matches(x, y, drawn.pixel(size_t(y) * drawn.width + x))) ++wrong;
    }
  }
  // An empty picture gives 0 rather than dividing by zero.
  return drawn.pixel_count() == 0 ? 0.0 : double(wrong) / double(drawn.pixel_count());
}

size_t count_paths(const std::string& svg) {
  size_t count = 0;
  // Each search restarts one past the previous match. The trailing space keeps other tags that
  // begin with "path" from counting.
  for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) ++count;
  return count;
}

}  // namespace trevanquil::trace::test
