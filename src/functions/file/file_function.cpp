/*
 * Checks one file-function config and turns an accepted definition into JSON for the caller.
 */
#include "functions/file/file_function.h"

#include <fmt/format.h>

#include "functions/common/definition_basics.h"

namespace trevanquil {

Result<FileFunction> build_file_function(const std::string& name, const Json& config, const std::string& worker_file,
                                         const std::string& worker_utils_file) {
  std::string type = member_text(config, "type");
  // The type is checked before the shared basics, so a config of another kind is refused for its
  // type even when it lacks profile or matches.
  if (type != "file") return make_error(fmt::format("Ignore the function, type is not file: {}", type));
  auto basics = read_definition_basics(config);
  if (!basics) return std::move(basics).error();
  return FileFunction{name,
                      std::move(type),
                      std::move(basics->profile),
                      std::move(basics->matches),
                      member_or_null(config, "variables"),
                      worker_file,
                      worker_utils_file};
}

Json file_function_to_json(const FileFunction& function) {
  return Json{{"func_type", function.func_type},
              {"matches", function_matches_to_json(function.matches)},
              {"name", function.name},
              {"profile", function_profile_to_json(function.profile)},
              {"variables", function.variables},
              {"worker_file", function.worker_file},
              {"worker_utils_file", function.worker_utils_file}};
}

}  // namespace trevanquil
