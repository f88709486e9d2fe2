/*
 * Runs one settings action on one of two shared configurations. The scope and action are checked
 * first, then the argument text is parsed, then the matching configuration is locked. The action's
 * JSON answer is returned as compact text, and any failure returns an error text naming the failed
 * step.
 */
#include "config/config_call.h"

#include <fmt/format.h>

#include "config/user_config.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::config";

Result<Json> run_action(const std::string& action, UserConfig& config, const Json& args) {
  if (action == "get") return config_get(config, args);
  if (action == "set") return config_set(config, args);
  if (action == "get_all") return Json(config.data);
  // Reached only for "set_all", because config_call refuses every other action before calling
  // this.
  return config_set_all(config, args);
}

}  // namespace

Result<std::string> config_call(const std::string& scope, const std::string& action, const std::string& params) {
  log_debug(LOG_TARGET, "config_call: scope: {}, action: {}, args: {}", scope, action, params);
  if (scope != "ui" && scope != "file_function") return make_error("Invalid scope: " + scope);
  if (action != "get" && action != "set" && action != "get_all" && action != "set_all") {
    return make_error("Invalid action: " + action);
  }
  auto args = parse_json_text(params);
  if (!args) return make_error("Failed to unpack action_params: " + args.message());

  // "ui" picks the UI configuration; the only other allowed scope, "file_function", picks the
  // other one.
  auto& document = scope == "ui" ? USER_UI_CONFIG() : USER_ZELTH_CONFIG();
  // The lock is held until the function returns, so the action and any save it does run under it.
  auto locked = document.lock_retrying_poisoned();
  if (!locked) return make_error("Failed to acquire lock " + scope);
  auto answer = run_action(action, **locked, *args);
  if (!answer) return make_error(fmt::format("Failed to {} config: {}", action, answer.message()));
  return to_compact_text(*answer);
}

}  // namespace trevanquil
