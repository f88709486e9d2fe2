/*
 * Handles "file.image.png_optimize". It parses the shared conversion parameters, runs the
 * optimiser from the input to the planned output, and reports the path the optimiser returned as
 * both the output path and the content.
 */
#include "commands/png_optimize_cmd.h"

#include "commands/file_conversion_params.h"
#include "image/png_optimize/png_optimize.h"

namespace trevanquil {

CommandAnswer file_image_png_optimize(const Json& params) {
  auto conversion = parse_file_conversion_params(params);
  if (!conversion) return std::move(conversion).error();
  auto written = optimize_png(conversion->input_file, conversion->actual_output_file);
  if (!written) return std::move(written).error();
  conversion->actual_output_file = *written;
  CommandResult result = ok_result();
  add_output_path(result, conversion->actual_output_file);
  result.content = result.output_paths.front();
  return result;
}

}  // namespace trevanquil
