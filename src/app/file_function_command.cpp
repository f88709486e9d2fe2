#include "app/interface_commands.h"
#include "commands/router.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::app::file_function_command_caller";

// Downloaded worker code may not start programs: every "shell." command but one is refused.
bool is_refused_shell_command(const std::string& command) {
  return command.compare(0, 6, "shell.") == 0 && command != "shell.xattr";
}

}  // namespace

Result<std::string> file_function_command_invoke(const std::string& command, const std::string& params) {
  log_debug(LOG_TARGET, "file function's command caller route: {}, args: {}", command, params);
  std::string error;
  if (command.empty()) {
    error = "file function's command caller name is empty";
  } else if (is_refused_shell_command(command)) {
    error = "shell command is not allowed";
  } else if (auto parsed = parse_json_text(params); !parsed) {
    error = "Failed to unpack command_params: " + parsed.message();
  } else {
    auto routed = route(command, *parsed);
    if (routed) return to_compact_text(command_result_to_json(*routed));
    error = routed.message();
    log_error(LOG_TARGET, "Failed do file function's command caller: {}, args: {}, error: {}", command, params,
              error);
  }
  log_error(ROOT_LOG_TARGET, "Failed to call command: {}, params: {}, error: {}", command, params, error);
  return make_error(std::move(error));
}

}  // namespace trevanquil
