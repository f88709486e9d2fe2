#pragma once
// librsvg and the cairo calls that go with it, loaded on the first SVG rendering: together
// with their own dependencies (pango, harfbuzz, libxml2, the X libraries of cairo) they
// are dozens of shared libraries that no other command needs, and mapping them at start
// would cost every start of the program.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "lib/result.h"

namespace trevanquil {

struct RsvgLibrary {
  decltype(&rsvg_handle_new_from_stream_sync) handle_new_from_stream_sync;
  decltype(&rsvg_handle_set_dpi) handle_set_dpi;
  decltype(&rsvg_handle_get_intrinsic_dimensions) handle_get_intrinsic_dimensions;
  decltype(&rsvg_handle_render_document) handle_render_document;
  decltype(&cairo_image_surface_create_for_data) image_surface_create_for_data;
  decltype(&cairo_create) create;
  decltype(&cairo_translate) translate;
  decltype(&cairo_scale) scale;
  decltype(&cairo_status) status;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_surface_flush) surface_flush;
  decltype(&cairo_surface_destroy) surface_destroy;
};

// The loaded functions; the first call loads the library, later calls answer the same
// outcome. Fails with "SVG rendering needs librsvg: <loader's text>". Thread-safe.
const Result<RsvgLibrary>& rsvg_library();

}  // namespace trevanquil
