/*
 * Answers the tool registry commands from a copy or a lookup of the registered tool functions. The
 * catalogue keeps only tools whose func_type is "tool.exe" or "tool.model" and sorts each name
 * list. The bin-path lookup tells a registry failure, which passes through, from an unknown name,
 * which becomes an error-status answer. The model invoke looks only at its first argument.
 */
#include "commands/tools_cmd.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "commands/params.h"
#include "functions/tool/tool_registry.h"

namespace trevanquil {
namespace {

// Builds a CommandResult with status "error" directly, for answers that must be results rather
// than errors made by make_error.
CommandResult error_answer(std::string message) {
  CommandResult result;
  result.status = "error";
  result.message = std::move(message);
  return result;
}

}  // namespace

CommandAnswer tool_data_get_all_tools(const Json&) {
  auto tools = copy_tool_functions();
  if (!tools) return std::move(tools).error();
  std::vector<std::string> exe_names;
  std::vector<std::string> model_names;
  Json items = Json::object();
  for (const auto& [name, tool] : *tools) {
    if (tool.func_type == "tool.exe") exe_names.push_back(name);
    else if (tool.func_type == "tool.model") model_names.push_back(name);
    else continue;
    items[name] = tool_function_to_json(tool);
  }
  // Sorted here so the lists do not depend on the order in which copy_tool_functions yields the
  // tools.
  std::sort(exe_names.begin(), exe_names.end());
  std::sort(model_names.begin(), model_names.end());
  CommandResult result = ok_result();
  result.content = Json{{"exe_names", std::move(exe_names)}, {"items", std::move(items)}, {"model_names", std::move(model_names)}};
  return result;
}

CommandAnswer tool_data_get_bin_path(const Json& params) {
  auto name = get_string_param({"tool_name", "name"}, params);
  if (!name) return std::move(name).error();
  auto tool = find_tool_function(*name);
  // A lookup failure passes through, while a found-nothing result means the name is unknown.
  if (!tool) return std::move(tool).error();
  if (!*tool) return error_answer(fmt::format("Tool `{}` not found.", *name));
  CommandResult result = ok_result();
  result.content = (*tool)->bin_path;
  return result;
}

CommandAnswer tool_model_invoke(const std::string&, const Json& params) {
  const Json* arguments = find_member(params, "arguments");
  if (!arguments || !arguments->is_array() || arguments->empty()) return error_answer("No arguments provided.");
  const Json& first = arguments->front();
  // Only a text first argument is compared. For example, ["-v", "x"] answers "is_exists", while
  // ["x", "-v"] leaves content unset.
  const bool asks_version = first.is_string() && (first == "--version" || first == "-v");
  CommandResult result = ok_result();
  if (asks_version) result.content = "is_exists";
  return result;
}

}  // namespace trevanquil
