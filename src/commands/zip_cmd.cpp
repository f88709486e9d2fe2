/*
 * Extracts an archive into a folder and answers with that folder as the output path and content.
 */
#include "commands/zip_cmd.h"

#include "commands/params.h"
#include "lib/zip/unzip.h"

namespace trevanquil {

CommandAnswer zip_unzip_file(const Json& params) {
  // Either key names the archive; "output_dir" has no alias.
  auto input = get_string_param({"input_file", "input_path"}, params);
  if (!input) return std::move(input).error();
  auto output_dir = get_string_param({"output_dir"}, params);
  if (!output_dir) return std::move(output_dir).error();
  if (auto status = zip::unzip_file(*input, *output_dir); !status) return std::move(status).error();
  CommandResult result = ok_result();
  result.message = "File unzipped successfully";
  add_output_path(result, *output_dir);
  // Content takes the first output path exactly as add_output_path recorded it, so that call must
  // leave at least one entry.
  result.content = result.output_paths.front();
  return result;
}

}  // namespace trevanquil
