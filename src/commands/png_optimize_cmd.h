#pragma once
// "file.image.png_optimize": a losslessly optimised copy of a PNG file.

#include "commands/command_result.h"

namespace trevanquil {

// Input under "input_file" or "input_path", output under "output_file" or "output_path"
// (the same path optimises in place). Answers the written path in output_paths and as
// content; the optimiser's error text unchanged otherwise.
CommandAnswer file_image_png_optimize(const Json& params);

}  // namespace trevanquil
