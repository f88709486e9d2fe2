#pragma once
// Tracing a raster image file into an SVG file of filled paths.

#include <string>

#include "image/decoded_image.h"
#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// True exactly when `params` is an object whose member "color_colorful" is the JSON value true.
bool color_colorful_flag(const Json& params);

// The image scaled down to the traced size (trace::prescaled_size) with the 3-lobe Lanczos
// filter in its own layout, or an unchanged copy when it already fits.
DecodedImage prescale_for_trace(const DecodedImage& image);

// Loads `input_path` (load_image), scales it down when a side exceeds 1024 pixels, traces it
// in colour mode when color_colorful_flag(params), else in binary mode, and writes the SVG
// text to `output_path` as it stands (missing folders created; written to a temporary file
// and renamed, so no partial file is left). Answers `output_path` unchanged.
// Errors: load_image's texts; "Failed to convert image to svg: " and the tracer's text;
// the folder and write errors.
Result<std::string> convert_image_to_svg(const std::string& input_path, const std::string& output_path,
                                         const Json& params);

}  // namespace trevanquil
