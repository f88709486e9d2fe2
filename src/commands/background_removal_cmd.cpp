#include "commands/background_removal_cmd.h"

#include "commands/file_conversion_params.h"
#include "image/background_removal/remove_background.h"
#include "image/image_load.h"

namespace trevanquil {

CommandAnswer file_image_remove_background(const Json& params) {
  auto conversion = parse_file_conversion_params(params);
  if (!conversion) return std::move(conversion).error();
  auto image = load_image(conversion->input_file);
  if (!image) return std::move(image).error();
  auto without_background = remove_image_background(*image);
  if (!without_background) return std::move(without_background).error();
  auto written = save_png(*without_background, conversion->actual_output_file);
  if (!written) return std::move(written).error();
  conversion->actual_output_file = *written;

  CommandResult result = ok_result();
  add_output_path(result, *written);
  result.content = result.output_paths.back();
  return result;
}

}  // namespace trevanquil
