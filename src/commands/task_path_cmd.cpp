// "path.parse_for_task": the interface's view of the user's selection.

#include <algorithm>
#include <set>
#include <unordered_set>

#include "commands/params.h"
#include "commands/path_cmd.h"
#include "functions/file/supported_functions.h"
#include "lib/task_paths.h"

namespace trevanquil {
namespace {

// Passed as the limit argument to get_all_extensions together with the paths.
constexpr uint32_t LIMIT_WALK_FILE = 500;

}  // namespace

CommandAnswer path_parse_for_task(const Json& params) {
  const Json* input_paths = find_member(params, "input_paths");
  if (!input_paths || !input_paths->is_array()) return make_error("Missing input_paths");
  // Input holding NUL bytes is refused before any path is used.
  if (auto clean = refuse_nul_bytes_in(*input_paths, "input_paths"); !clean) return std::move(clean).error();
  std::set<std::string> paths;
  // The set drops duplicates and orders the paths. A non-text element becomes an empty path rather
  // than an error, so ["a", 1, "a"] gives two paths: "" and "a".
  for (const auto& element : *input_paths) paths.insert(element.is_string() ? element.get<std::string>() : std::string());

  std::vector<TaskPathEntry> entries;
  entries.reserve(paths.size());
  for (const auto& path : paths) entries.push_back(make_task_path_entry(path));
  // stable_sort keeps the set's byte order among entries that compare_by_full_path ranks equal.
  std::stable_sort(entries.begin(), entries.end(), compare_by_full_path);

  const std::set<std::string> tokens = get_all_extensions(paths, LIMIT_WALK_FILE);
  Json file_functions = get_supported_functions(std::unordered_set<std::string>(tokens.begin(), tokens.end()));
  uint64_t files = 0, dirs = 0;
  // Counting covers the distinct paths only, and each flag below is true only for two or more of
  // its kind.
  count_path_kinds(std::vector<std::string>(paths.begin(), paths.end()), files, dirs);

  Json entry_list = Json::array();
  for (const auto& entry : entries) entry_list.push_back(task_path_entry_to_json(entry));
  Json token_list = Json::array();
  for (const auto& token : tokens) token_list.push_back(token);
  CommandResult result = ok_result();
  result.content = Json{{"file_exts", std::move(token_list)},
                        {"file_functions", std::move(file_functions)},
                        {"is_multiple_dirs", dirs > 1},
                        {"is_multiple_files", files > 1},
                        {"paths", std::move(entry_list)}};
  return result;
}

}  // namespace trevanquil
