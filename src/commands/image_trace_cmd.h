#pragma once
// "file.image_to_svg": a raster image file traced into an SVG file.

#include "commands/command_result.h"

namespace trevanquil {

// Input under "input_file" or "input_path", output under "output_file" or "output_path";
// "color_colorful" true traces in colour. When both extensions are the same (lower-cased),
// nothing is read or written: status "ignored", "Source and target format are the same".
// Otherwise output_paths and content give the path written.
CommandAnswer file_image_to_svg(const Json& params);

}  // namespace trevanquil
