#pragma once

#include "commands/command_result.h"

namespace trevanquil {

// "file.image.remove_background": input_file/input_path, output_file/output_path; writes
// the result as PNG beside the output path's name with its extension replaced by "png".
CommandAnswer file_image_remove_background(const Json& params);

}  // namespace trevanquil
