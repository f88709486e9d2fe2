#pragma once
// Raster to SVG: the stages of this folder run in order on one RGBA picture.
// cluster -> merge -> (per shape) mask, walk, simplify, fit -> write.

#include <string>

#include "image/trace/rgba_image.h"
#include "image/trace/trace_settings.h"
#include "lib/result.h"

namespace trevanquil::trace {

// Traces the picture at its own size. Shapes are traced on up to `threads` threads
// (0: one per core); the text is the same for every thread count.
// Fails only in colour mode, with NO_KEY_COLOR_MESSAGE, when transparent pixels need a key
// colour and none is free. Thread-safe: shares no state between calls.
Result<std::string> trace_to_svg(RgbaImage image, ColorMode mode, unsigned threads = 0);

}  // namespace trevanquil::trace
