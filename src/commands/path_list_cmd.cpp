// The path commands that read a folder: "path.read" and "dir.list".

#include <sys/stat.h>

#include "commands/params.h"
#include "commands/path_cmd.h"
#include "lib/file_find.h"
#include "lib/paths.h"
#include "lib/unicode_case.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// Each text is made valid UTF-8 before it enters the array, keeping the order find_in_dir gave.
Json text_list(const std::vector<std::string>& texts) {
  Json list = Json::array();
  for (const auto& text : texts) list.push_back(to_valid_utf8(text));
  return list;
}

// Absent gives false; a JSON boolean is used; anything else fails with "<key> must be a boolean".
Result<bool> boolean_flag(const Json& params, const char* key) {
  const Json* value = find_member(params, key);
  if (!value) return false;
  if (!value->is_boolean()) return make_error(std::string(key) + " must be a boolean");
  return value->get<bool>();
}

}  // namespace

// Describes one path: stat decides existence and kind, split_path gives the parent, stem and
// lower-cased extension, and a folder's children are listed only on request.
CommandAnswer path_read(const Json& params) {
  auto path = get_string_param({"file_path", "path"}, params);
  if (!path) return std::move(path).error();
  // Unlike dir_list's flags, a non-boolean value here reads as not asked instead of failing.
  const auto asked = [&params](const char* key) {
    const Json* value = find_member(params, key);
    return value && value->is_boolean() && value->get<bool>();
  };
  struct stat info;
  // A path that stat cannot read reports is_exists false, and is_file and is_dir follow it; a
  // special file such as a socket is neither a file nor a dir.
  const bool exists = ::stat(path->c_str(), &info) == 0;
  const bool is_dir = exists && S_ISDIR(info.st_mode);
  const auto parts = split_path(*path);
  Json content = {{"is_exists", exists},
                  {"is_file", exists && S_ISREG(info.st_mode)},
                  {"is_dir", is_dir},
                  {"parent_dir", to_valid_utf8(parts.dir)},
                  {"file_name", to_valid_utf8(file_name_of(*path).value_or(""))},
                  {"file_stem", to_valid_utf8(parts.stem)},
                  {"file_ext", to_lower_unicode(parts.ext)}};
  if (is_dir && asked("list_sub_names")) {
    // In dir_list's argument order, this asks for pattern ".*" with bare names, leaving out
    // neither files nor folders; the next call differs only in asking for full paths.
    auto names = find_in_dir(*path, ".*", false, false, false);
    // A listing failure fails the whole answer, discarding the description already built.
    if (!names) return std::move(names).error();
    content["sub_names"] = text_list(*names);
  }
  if (is_dir && asked("list_sub_paths")) {
    auto paths = find_in_dir(*path, ".*", true, false, false);
    if (!paths) return std::move(paths).error();
    content["sub_paths"] = text_list(*paths);
  }
  CommandResult result = ok_result();
  result.content = std::move(content);
  return result;
}

CommandAnswer dir_list(const Json& params) {
  auto folder = get_string_param({"input_dir", "dir"}, params);
  if (!folder) return std::move(folder).error();
  std::string pattern = ".*";
  // The pattern is taken as given, and a present null fails as a non-string; whether it is a valid
  // regex is not checked here.
  if (const Json* value = find_member(params, "pattern")) {
    if (!value->is_string()) return make_error("regex `pattern` must be a string");
    pattern = value->get<std::string>();
  }
  // The flags are checked in this order, and the first bad one fails before the folder is read.
  auto is_full_path = boolean_flag(params, "is_full_path");
  if (!is_full_path) return std::move(is_full_path).error();
  auto ignore_file = boolean_flag(params, "ignore_file");
  if (!ignore_file) return std::move(ignore_file).error();
  auto ignore_dir = boolean_flag(params, "ignore_dir");
  if (!ignore_dir) return std::move(ignore_dir).error();
  auto found = find_in_dir(*folder, pattern, *is_full_path, *ignore_file, *ignore_dir);
  if (!found) return std::move(found).error();
  CommandResult result = ok_result();
  result.content = text_list(*found);
  return result;
}

}  // namespace trevanquil
