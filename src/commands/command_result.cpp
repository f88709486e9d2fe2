#include "commands/command_result.h"

#include "lib/utf8.h"

namespace trevanquil {

void add_output_path(CommandResult& result, const std::string& path) {
  result.output_paths.push_back(to_valid_utf8(path));
}

Json command_result_to_json(const CommandResult& result) {
  Json paths = Json::array();
  for (const auto& path : result.output_paths) paths.push_back(path);
  return Json{{"content", result.content},
              {"message", result.message},
              {"output_paths", std::move(paths)},
              {"status", result.status}};
}

}  // namespace trevanquil
