#include "commands/exif_cmd.h"

#include <fmt/format.h>

#include "commands/params.h"
#include "lib/exif_block.h"
#include "lib/exif_reader.h"
#include "lib/file_io.h"

namespace trevanquil {

CommandAnswer file_exif_get(const Json& params) {
  auto path = get_string_param({"input_file", "file"}, params);
  if (!path.ok()) return std::move(path).error();
  const Json* tags = find_member(params, "tags");
  if (!tags || !tags->is_array()) return make_error("Missing tags parameter");

  // The block is read before the tags are looked at: an empty request still needs one.
  auto bytes = read_file_bytes(*path);
  if (!bytes.ok()) return std::move(bytes).error();
  auto block = find_exif_block(*bytes);
  if (!block.ok()) return std::move(block).error();

  Json answer = Json::object();
  std::optional<std::optional<std::string>> date_time;  // read once, on first request
  for (const auto& tag : *tags) {
    if (!tag.is_string()) return make_error("Invalid tag name");
    const auto& name = tag.get_ref<const std::string&>();
    if (name != "DateTimeOriginal") return make_error(fmt::format("Tag {} not supported", name));
    if (!date_time) {
      auto read = read_date_time_original(block->tiff);
      if (!read.ok()) return std::move(read).error();
      date_time = std::move(*read);
    }
    if (!*date_time) return make_error("No DateTimeOriginal field found");
    answer[name] = **date_time;
  }
  CommandResult result = ok_result();
  result.content = std::move(answer);
  return result;
}

}  // namespace trevanquil
