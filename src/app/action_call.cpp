#include "app/interface_commands.h"
#include "app/request_guard.h"
#include "commands/router.h"
#include "functions/file/file_function_registry.h"
#include "functions/tool/tool_registry.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::app::action";

// Answers the action's JSON text; failures here come from a loader or the router.
Result<std::string> run_action(const std::string& action, const Json& params) {
  if (action == "is.dev") return to_compact_text(false);
  if (action == "open.dev_tools") return to_compact_text(Json::object());
  if (action == "log.info") {
    log_info(LOG_TARGET, "log.info: {}", debug_form(params));
    return to_compact_text(Json::object());
  }
  if (action == "log.error") {
    log_error(LOG_TARGET, "log.error: {}", debug_form(params));
    return to_compact_text(Json::object());
  }
  if (action == "load.tools") {
    if (auto loaded = load_tools(); !loaded) return std::move(loaded).error();
    return to_compact_text("ok");
  }
  if (action == "load.file.functions") {
    if (auto loaded = load_file_functions(); !loaded) return std::move(loaded).error();
    return to_compact_text("ok");
  }
  auto routed = route(action, params);
  if (!routed) return std::move(routed).error();
  return command_result_to_text(std::move(*routed));
}

}  // namespace

Result<std::string> action_call(const std::string& action, const std::string& params) {
  log_info(LOG_TARGET, "action route: action: {}, args: {}", action, params);
  auto answer = run_guarded([&]() -> Result<std::string> {
    auto parsed = parse_json_text(params);
    if (!parsed) return make_error("Failed to unpack action_params: " + parsed.message());
    auto ran = run_action(action, *parsed);
    if (!ran) log_error(LOG_TARGET, "Failed do action `{}`: {}", action, ran.message());
    return ran;
  });
  if (!answer) {
    log_error(ROOT_LOG_TARGET, "Failed to call action: {}, params: {}, error: {}", action, params, answer.message());
  }
  return answer;
}

}  // namespace trevanquil
