#include "app/interface_commands.h"
#include "app/request_guard.h"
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
  auto answer = run_guarded([&]() -> Result<std::string> {
    if (command.empty()) return make_error("file function's command caller name is empty");
    if (is_refused_shell_command(command)) return make_error("shell command is not allowed");
    auto parsed = parse_json_text(params);
    if (!parsed) return make_error("Failed to unpack command_params: " + parsed.message());
    auto routed = route(command, *parsed);
    if (!routed) {
      log_error(LOG_TARGET, "Failed do file function's command caller: {}, args: {}, error: {}", command, params,
                routed.message());
      return std::move(routed).error();
    }
    return command_result_to_text(std::move(*routed));
  });
  if (!answer) {
    log_error(ROOT_LOG_TARGET, "Failed to call command: {}, params: {}, error: {}", command, params,
              answer.message());
  }
  return answer;
}

}  // namespace trevanquil
