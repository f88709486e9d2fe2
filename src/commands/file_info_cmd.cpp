#include "commands/file_cmd.h"
#include "commands/params.h"
#include "lib/file_attribute.h"

namespace trevanquil {

CommandAnswer file_info_basic(const Json& params) {
  auto path = get_string_param({"input_file", "input_path"}, params);
  if (!path) return std::move(path).error();
  auto attributes = get_basic_attributes(*path);
  if (!attributes) return std::move(attributes).error();
  CommandResult result = ok_result();
  result.content = std::move(*attributes);
  return result;
}

CommandAnswer file_info_metadata(const Json& params) {
  auto path = get_string_param({"input_file", "input_path"}, params);
  if (!path) return std::move(path).error();
  auto metadata = get_file_metadata(*path);
  if (!metadata) return std::move(metadata).error();
  CommandResult result = ok_result();
  result.content = std::move(*metadata);
  return result;
}

}  // namespace trevanquil
