/*
 * Answers the simple path commands, each reading its parameters, applying one path helper and
 * putting the answer in an ok result's content. Texts are checked for NUL bytes before use, and
 * most path texts answered go through to_valid_utf8 so the answer holds valid UTF-8. Temp-file
 * paths fall back to a ".temp" folder inside the app-data folder when no folder is given.
 */
#include "commands/path_cmd.h"

#include <sys/stat.h>

#include "commands/params.h"
#include "lib/app_dirs.h"
#include "lib/paths.h"
#include "lib/unicode_case.h"
#include "lib/quoted_path.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::path_cmd";

CommandAnswer answer(Json content) {
  CommandResult result = ok_result();
  result.content = std::move(content);
  return result;
}

// Any stat failure, a permission error included, reads as false.
bool metadata_readable(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// "path.relative.with_home_dir" and "path.absolute.with_home_dir" differ only in this.
CommandAnswer map_input_paths(const Json& params, std::string (*convert)(std::string_view)) {
  const Json* paths = find_member(params, "input_paths");
  if (!paths) return make_error("input_paths is required");
  if (!paths->is_array()) return make_error("input_paths must be an array");
  Json converted = Json::array();
  for (const auto& element : *paths) {
    // Unlike path_locate, one non-text element fails the whole list, and the error shows that
    // element in debug form.
    if (!element.is_string()) return make_error("path must be a string: " + debug_form(element));
    if (auto clean = refuse_nul_byte(element.get_ref<const std::string&>(), "input_paths"); !clean) {
      return std::move(clean).error();
    }
    // Elements are checked and converted in order, so an error partway through discards the
    // elements already converted.
    converted.push_back(to_valid_utf8(convert(element.get_ref<const std::string&>())));
  }
  return answer(std::move(converted));
}

// A key that is present must hold a text; answers nullopt when the key is absent.
Result<std::optional<std::string>> optional_text(const Json& params, std::string_view key, std::string message) {
  const Json* value = find_member(params, key);
  // Absent yields an empty optional, while a present null fails with `message`, since null is not
  // a string.
  if (!value) return std::optional<std::string>();
  if (!value->is_string()) return make_error(std::move(message));
  if (auto clean = refuse_nul_byte(value->get_ref<const std::string&>(), key); !clean) return std::move(clean).error();
  return std::optional<std::string>(value->get<std::string>());
}

}  // namespace

CommandAnswer path_exists(const Json& params) {
  auto path = get_string_param({"input_path", "path"}, params);
  if (!path) return std::move(path).error();
  return answer(metadata_readable(*path));
}

CommandAnswer path_relative_with_home_dir(const Json& params) { return map_input_paths(params, relative_with_home_dir); }

CommandAnswer path_absolute_with_home_dir(const Json& params) { return map_input_paths(params, absolute_with_home_dir); }

CommandAnswer path_split(const Json& params) {
  auto path = get_string_param({"file_path", "path"}, params);
  if (!path) return std::move(path).error();
  const auto parts = split_path(*path);
  return answer(Json{{"dir", to_valid_utf8(parts.dir)},
                     {"ext", to_lower_unicode(to_valid_utf8(parts.ext))},
                     {"stem", to_valid_utf8(parts.stem)}});
}

CommandAnswer path_make_unused_path(const Json& params) {
  auto path = get_string_param({"input_file", "input_path"}, params);
  if (!path) return std::move(path).error();
  // A missing or unusable extension is no error: the input's own extension is kept.
  auto extension = get_string_param({"ext", "extension", "to_format", "format"}, params);
  const std::optional<std::string_view> chosen =
      extension ? std::optional<std::string_view>(*extension) : std::nullopt;
  return answer(to_valid_utf8(make_unused_path(*path, chosen)));
}

CommandAnswer path_join(const Json& params) {
  const Json* parts = find_member(params, "parts");
  if (!parts) return make_error("`parts` is required");
  if (!parts->is_array()) return make_error("`parts` must be an array");
  if (auto clean = refuse_nul_bytes_in(*parts, "parts"); !clean) return std::move(clean).error();
  std::string joined;
  bool first = true;
  // The first element is taken as it is and later ones are joined onto it; non-text elements count
  // as empty parts, and an empty list answers an empty text.
  for (const auto& element : *parts) {
    const std::string part = element.is_string() ? element.get<std::string>() : std::string();
    joined = first ? part : join_path(joined, part);
    first = false;
  }
  // Unlike path_split's parts, this answer is not passed through to_valid_utf8.
  log_debug(LOG_TARGET, "joined path: {}", quoted_path(joined));
  return answer(joined);
}

CommandAnswer path_new_temp_file_path(const Json& params) {
  // "ext" is read before "extension", and when "ext" is present the other key is never checked, so
  // {"ext": "png", "extension": 5} succeeds while {"extension": 5} fails.
  std::string extension = "tmp";
  auto ext = optional_text(params, "ext", "ext must be a string");
  if (!ext) return std::move(ext).error();
  if (*ext) {
    extension = **ext;
  } else {
    auto long_ext = optional_text(params, "extension", "extension must be a string");
    if (!long_ext) return std::move(long_ext).error();
    if (*long_ext) extension = **long_ext;
  }

  std::string folder;
  auto parent_dir = optional_text(params, "parent_dir", "parent_dir must be a string");
  if (!parent_dir) return std::move(parent_dir).error();
  if (*parent_dir) {
    folder = **parent_dir;
  } else {
    auto dir = optional_text(params, "dir", "dir must be a string");
    if (!dir) return std::move(dir).error();
    if (*dir) folder = **dir;
  }
  // A present but empty "parent_dir" stops "dir" from being read, so {"parent_dir": "", "dir":
  // "x"} ends up in app-data/.temp, not in "x".
  if (folder.empty()) {
    auto app_data = get_app_data_dir();
    if (!app_data) return make_error("Can't get dir for temp file: " + app_data.message());
    folder = join_path(*app_data, ".temp");
  }
  auto path = new_temp_file_path(folder, extension);
  if (!path) return std::move(path).error();
  return answer(to_valid_utf8(*path));
}

}  // namespace trevanquil
