/*
 * Handles "file.image_to_svg". It parses the shared conversion parameters and returns an "ignored"
 * result when both extensions match. Otherwise it passes the input path, the planned output path
 * and the whole params object to the tracer, then reports the path the tracer returned.
 */
#include "commands/image_trace_cmd.h"

#include "commands/file_conversion_params.h"
#include "image/image_to_svg.h"

namespace trevanquil {

CommandAnswer file_image_to_svg(const Json& params) {
  Result<FileConversionParams> parsed = parse_file_conversion_params(params);
  if (!parsed) return std::move(parsed).error();
  FileConversionParams& conversion = *parsed;
  if (conversion.src_ext == conversion.target_ext) {
    CommandResult ignored;
    ignored.status = "ignored";
    ignored.message = "Source and target format are the same";
    return ignored;
  }
  Result<std::string> written = convert_image_to_svg(conversion.input_file, conversion.actual_output_file, params);
  if (!written) return std::move(written).error();
  // The path the tracer returned replaces the planned one, and that path is reported both as the
  // output path and as content.
  conversion.actual_output_file = *written;
  CommandResult result = ok_result();
  add_output_path(result, conversion.actual_output_file);
  result.content = result.output_paths.back();
  return result;
}

}  // namespace trevanquil
