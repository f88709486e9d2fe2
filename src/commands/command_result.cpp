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

Result<std::string> command_result_to_text(CommandResult result) {
  if (result.content_text.empty()) return to_compact_text(command_result_to_json(result));
  // The rest of the record is small: written with null content, whose place the written
  // content then takes.
  std::string text = std::move(result.content_text);
  result.content_text.clear();
  const std::string rest = to_compact_text(command_result_to_json(result));
  constexpr std::string_view HEAD = "{\"content\":null";
  const std::string_view tail = std::string_view(rest).substr(HEAD.size());
  const uint64_t length = 11 + text.size() + tail.size();
  if (auto fits = check_answer_size(length); !fits) return std::move(fits).error();
  text.insert(0, HEAD.substr(0, 11));
  text.append(tail);
  return text;
}

}  // namespace trevanquil
