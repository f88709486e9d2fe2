// The path commands that act on the desktop: showing paths in the file manager and
// deleting them (for good inside the application-data folder, to the trash elsewhere).

#include <sys/stat.h>

#include "commands/params.h"
#include "commands/path_cmd.h"
#include "lib/app_dirs.h"
#include "lib/desktop_open.h"
#include "lib/path_delete.h"
#include "lib/paths.h"
#include "lib/utf8.h"
#include "platform/platform.h"

namespace trevanquil {

// Shows each existing path in the file manager. Non-text and empty elements are skipped, each path
// is made absolute against the home folder first, and paths that stat cannot read are passed over
// silently, so the answer is ok even when nothing was shown.
CommandAnswer path_locate(const Json& params) {
  const Json* paths = find_member(params, "input_paths");
  if (!paths || !paths->is_array()) return make_error("Missing input_paths");
  // The NUL check covers the whole list before anything is shown, so one bad element stops every
  // locate.
  if (auto clean = refuse_nul_bytes_in(*paths, "input_paths"); !clean) return std::move(clean).error();
  for (const auto& element : *paths) {
    if (!element.is_string() || element.get_ref<const std::string&>().empty()) continue;
    const std::string path = absolute_with_home_dir(element.get_ref<const std::string&>());
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) continue;
    locate_in_explorer(path);
  }
  return ok_result();
}

CommandAnswer path_locate_app_data_dir(const Json&) {
  auto app_data = get_app_data_dir();
  if (!app_data) return std::move(app_data).error();
  // Written with replacement characters it would name another folder.
  if (!is_valid_utf8(*app_data)) return make_error("path contains invalid UTF-8 characters");
  // Reuses path_locate by building its parameter object, so the folder is shown only if stat finds
  // it.
  return path_locate(Json{{"input_paths", {*app_data}}});
}

CommandAnswer path_delete(const Json& params) {
  std::string_view key = "input_paths";
  const Json* list = find_member(params, key);
  // "input_paths" wins whenever it is present, even when it is not an array; "paths" is read only
  // when "input_paths" is absent, and later errors name whichever key was used.
  if (list) {
    if (!list->is_array()) return make_error("input_paths must be an array");
  } else {
    key = "paths";
    list = find_member(params, key);
    if (!list) return make_error("parameter `input_paths` or `paths` is required");
    if (!list->is_array()) return make_error("paths must be an array");
  }
  if (auto clean = refuse_nul_bytes_in(*list, key); !clean) return std::move(clean).error();
  std::vector<std::string> paths;
  for (const auto& element : *list) {
    if (element.is_string() && !element.get_ref<const std::string&>().empty()) paths.push_back(element.get<std::string>());
  }
  auto app_data = get_app_data_dir();
  if (!app_data) return std::move(app_data).error();
  // The list delete_paths hands back becomes the content unchanged; empty and non-text elements
  // never reach it.
  auto handled = delete_paths(paths, *app_data, platform::move_to_trash);
  if (!handled) return std::move(handled).error();
  CommandResult result = ok_result();
  result.content = *handled;
  return result;
}

}  // namespace trevanquil
