#include "image/svg_render.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "image/decoded_image.h"
#include "image/png_encode.h"
#include "image/svg_canvas.h"
#include "image/rsvg_library.h"
#include "image/svg_references.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::image::svg_render";

// cairo's image surfaces stop at this many pixels a side.
constexpr uint32_t MAX_TILE_SIDE = 32767;

template <class T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

Error parse_error(const GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.find("elements") != std::string::npos &&
      (message.find("more than") != std::string::npos || message.find("limit") != std::string::npos)) {
    return make_error("the maximum number of SVG elements has been reached");
  }
  return make_error("SVG data parsing failed cause " + message);
}

// Every file reference reaches the parser as an absolute file URL (see svg_references.h),
// so the base is the root: librsvg reads files only at or below the base's folder, and
// never a network address.
GObjectPtr<GFile> base_file() { return GObjectPtr<GFile>(g_file_new_for_path("/document.svg")); }

std::string current_folder() {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

Result<GObjectPtr<RsvgHandle>> parse_svg(const RsvgLibrary& rsvg, std::string_view given) {
  const auto settled = settle_svg_references(given, current_folder());
  const std::string_view svg = settled ? std::string_view(*settled) : given;
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr));
  const GObjectPtr<GFile> base = base_file();
  GError* raw_error = nullptr;
  RsvgHandle* handle = rsvg.handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &raw_error);
  GErrorPtr error(raw_error);
  if (!handle) return parse_error(error.get());
  rsvg.handle_set_dpi(handle, 96.0);
  return GObjectPtr<RsvgHandle>(handle);
}

// A length of the outermost <svg> in pixels, at 96 dots per inch and a 12-pixel font;
// percentages are of the 100-pixel default viewport.
double length_in_pixels(const RsvgLength& length) {
  switch (length.unit) {
    case RSVG_UNIT_PERCENT: return length.length * 100.0;
    case RSVG_UNIT_EM: return length.length * 12.0;
    case RSVG_UNIT_EX: return length.length * 6.0;
    case RSVG_UNIT_IN: return length.length * 96.0;
    case RSVG_UNIT_CM: return length.length * 96.0 / 2.54;
    case RSVG_UNIT_MM: return length.length * 96.0 / 25.4;
    case RSVG_UNIT_PT: return length.length * 96.0 / 72.0;
    case RSVG_UNIT_PC: return length.length * 16.0;
    default: return length.length;
  }
}

struct ReferenceSize {
  float width;
  float height;
};

// The view box's size, or the document's own width and height when it has none.
Result<ReferenceSize> reference_size(const RsvgLibrary& rsvg, RsvgHandle* handle) {
  gboolean has_width = FALSE, has_height = FALSE, has_view_box = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle view_box{};
  rsvg.handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height, &has_view_box, &view_box);
  const double document_width = has_width ? length_in_pixels(width) : 100.0;
  const double document_height = has_height ? length_in_pixels(height) : 100.0;
  const ReferenceSize size{static_cast<float>(has_view_box ? view_box.width : document_width),
                           static_cast<float>(has_view_box ? view_box.height : document_height)};
  const auto valid = [](float v) { return std::isfinite(v) && v > 0.0f; };
  if (!valid(size.width) || !valid(size.height) || !(document_width > 0.0) || !(document_height > 0.0)) {
    return make_error("SVG has an invalid size");
  }
  return size;
}

// Draws the whole document scaled onto the part of the canvas that starts at (left, top).
Status draw_tile(const RsvgLibrary& rsvg, RsvgHandle* handle, uint8_t* canvas, const SvgCanvasPlan& plan, const ReferenceSize& reference,
               uint32_t left, uint32_t top) {
  const uint32_t tile_width = std::min(MAX_TILE_SIDE, plan.width - left);
  const uint32_t tile_height = std::min(MAX_TILE_SIDE, plan.height - top);
  const size_t stride = size_t{plan.width} * 4;
  cairo_surface_t* surface = rsvg.image_surface_create_for_data(canvas + top * stride + size_t{left} * 4, CAIRO_FORMAT_ARGB32,
                                                                 static_cast<int>(tile_width), static_cast<int>(tile_height),
                                                                 static_cast<int>(stride));
  cairo_t* cr = rsvg.create(surface);
  rsvg.translate(cr, -static_cast<double>(left), -static_cast<double>(top));
  rsvg.scale(cr, plan.scale_x, plan.scale_y);
  const RsvgRectangle viewport{0, 0, reference.width, reference.height};
  GError* raw_error = nullptr;
  if (!rsvg.handle_render_document(handle, cr, &viewport, &raw_error)) {
    GErrorPtr error(raw_error);
    log_warn(LOG_TARGET, "part of the SVG was not drawn: {}", error && error->message ? error->message : "unknown error");
  }
  // Drawing that ran out of memory is a failure, not a picture with parts missing.
  const bool out_of_memory = rsvg.status(cr) == CAIRO_STATUS_NO_MEMORY;
  rsvg.destroy(cr);
  rsvg.surface_flush(surface);
  rsvg.surface_destroy(surface);
  if (out_of_memory) return make_error(std::string(SVG_MEMORY_LIMIT_ERROR));
  return {};
}

// cairo's native-endian premultiplied ARGB to RGBA bytes with straight alpha, in place.
void unpremultiply_to_rgba(std::vector<uint8_t>& canvas) {
  uint8_t* px = canvas.data();
  const size_t count = canvas.size() / 4;
  for (size_t i = 0; i < count; ++i, px += 4) {
    uint32_t argb;
    std::memcpy(&argb, px, 4);
    const uint32_t a = argb >> 24;
    if (a == 0) {
      std::memset(px, 0, 4);
      continue;
    }
    uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (a != 255) {
      r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
      g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
      b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
    px[0] = static_cast<uint8_t>(r);
    px[1] = static_cast<uint8_t>(g);
    px[2] = static_cast<uint8_t>(b);
    px[3] = static_cast<uint8_t>(a);
  }
}

}  // namespace

Result<SvgRenderOutput> render_svg_here(std::string_view svg, uint32_t width, uint32_t height,
                                        const std::function<Status(uint64_t canvas_pixels)>& before_drawing) {
  const auto& rsvg = rsvg_library();
  if (!rsvg) return rsvg.error();
  auto handle = parse_svg(*rsvg, svg);
  if (!handle) return std::move(handle).error();
  auto reference = reference_size(*rsvg, handle->get());
  if (!reference) return std::move(reference).error();
  auto plan = plan_svg_canvas(reference->width, reference->height, width, height);
  if (!plan) return std::move(plan).error();
  if (before_drawing) {
    if (auto allowed = before_drawing(uint64_t{plan->width} * plan->height); !allowed) return std::move(allowed).error();
  }

  DecodedImage canvas;
  canvas.width = plan->width;
  canvas.height = plan->height;
  canvas.layout = PixelLayout::Rgba8;
  try {
    canvas.pixels.resize(size_t{plan->width} * plan->height * 4);
  } catch (const std::bad_alloc&) {
    return make_error("Failed to create image surface");
  }
  for (uint32_t top = 0; top < plan->height; top += MAX_TILE_SIDE) {
    for (uint32_t left = 0; left < plan->width; left += MAX_TILE_SIDE) {
      auto drawn = draw_tile(*rsvg, handle->get(), canvas.pixels.data(), *plan, *reference, left, top);
      if (!drawn) return std::move(drawn).error();
      if (plan->width - left <= MAX_TILE_SIDE) break;
    }
    if (plan->height - top <= MAX_TILE_SIDE) break;
  }
  unpremultiply_to_rgba(canvas.pixels);
  auto png = encode_png(canvas);
  if (!png) return make_error("Failed to encode png data");
  return SvgRenderOutput{plan->width, plan->height, std::move(*png)};
}

}  // namespace trevanquil
