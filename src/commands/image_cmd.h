#pragma once
// Handlers of the image commands. They read and check the parameters, call the image
// operations and fill the result; they write no log lines and keep no state.

#include "commands/command_result.h"

namespace trevanquil {

// "image.svg_to_png": {"svg": text, "width"?, "height"?} -> content
// {"data": [PNG bytes as numbers], "height": H, "width": W}, the size really rendered.
// "svg" absent or not a text: "Missing 'svg' parameter".
CommandAnswer image_svg_to_png(const Json& params);

// "file.svg_to_png": {"input_file", "output_file", "width"?, "height"?} renders the SVG file
// into the PNG file (replaced whole; its folder must exist). Answers output_paths
// [output_file] and content null.
CommandAnswer file_svg_to_png(const Json& params);

}  // namespace trevanquil
