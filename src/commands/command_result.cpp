#include "commands/command_result.h"

#include "lib/answer_text.h"
#include "lib/utf8.h"

namespace trevanquil {

void add_output_path(CommandResult& result, const std::string& path) {
  result.output_paths.push_back(to_valid_utf8(path));
}

Json command_content(const CommandResult& result) {
  if (result.content_text.empty()) return result.content;
  return Json::parse(result.content_text);
}

Json command_result_to_json(const CommandResult& result) {
  Json paths = Json::array();
  for (const auto& path : result.output_paths) paths.push_back(path);
  return Json{{"content", command_content(result)},
              {"message", result.message},
              {"output_paths", std::move(paths)},
              {"status", result.status}};
}

Result<std::string> command_result_to_text(const CommandResult& result) {
  if (result.content_text.empty()) return to_compact_text(command_result_to_json(result));
  // The rest of the record is small; written without content, then the content put in front.
  CommandResult rest;
  rest.status = result.status;
  rest.message = result.message;
  rest.output_paths = result.output_paths;
  const std::string tail = to_compact_text(command_result_to_json(rest));
  constexpr std::string_view HEAD = "{\"content\":null";
  const std::string_view after = std::string_view(tail).substr(HEAD.size());
  const uint64_t length = 11 + result.content_text.size() + after.size();
  if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  std::string text;
  text.reserve(length);
  text.append("{\"content\":").append(result.content_text).append(after);
  return text;
}

}  // namespace trevanquil
