#include "image/rsvg_library.h"

#include "platform/library_function.h"

namespace trevanquil {
namespace {

// cairo is one of librsvg's own dependencies, so its functions are found through it too.
constexpr const char* RSVG_LIBRARY = "librsvg-2.so.2";

template <class Function>
Status load(Function& into, const char* symbol) {
  auto loaded = platform::load_library_function(RSVG_LIBRARY, symbol, into);
  if (!loaded) return make_error("SVG rendering needs librsvg: " + loaded.message());
  return {};
}

Result<RsvgLibrary> load_library() {
  RsvgLibrary library{};
  const Status loaded[] = {
      load(library.handle_new_from_stream_sync, "rsvg_handle_new_from_stream_sync"),
      load(library.handle_set_dpi, "rsvg_handle_set_dpi"),
      load(library.handle_get_intrinsic_dimensions, "rsvg_handle_get_intrinsic_dimensions"),
      load(library.handle_render_document, "rsvg_handle_render_document"),
      load(library.image_surface_create_for_data, "cairo_image_surface_create_for_data"),
      load(library.create, "cairo_create"),
      load(library.translate, "cairo_translate"),
      load(library.scale, "cairo_scale"),
      load(library.status, "cairo_status"),
      load(library.destroy, "cairo_destroy"),
      load(library.surface_flush, "cairo_surface_flush"),
      load(library.surface_destroy, "cairo_surface_destroy"),
  };
  for (const auto& status : loaded) {
    if (!status) return status.error();
  }
  return library;
}

}  // namespace

const Result<RsvgLibrary>& rsvg_library() {
  static const Result<RsvgLibrary> library = load_library();
  return library;
}

}  // namespace trevanquil
