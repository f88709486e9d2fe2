// trevanquil-invoke: calls the three interface commands without a window.
//
//   trevanquil-invoke action_call NAME 'PARAMS'
//   trevanquil-invoke file_function_command_invoke COMMAND 'PARAMS'
//   trevanquil-invoke config_call SCOPE ACTION 'PARAMS'
//
// Several calls in one process are separated by "--", so registries loaded by one call
// serve the next. Each answer is printed on its own line, an error as "ERR: <text>";
// the exit status is 1 when the last call failed. Logs go to standard error.

#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "app/interface_commands.h"
#include "app/logger_setup.h"
#include "config/user_config.h"
#include "lib/app_status.h"

using namespace trevanquil;

namespace {

int usage() {
  std::fputs(
      "usage: trevanquil-invoke action_call NAME PARAMS\n"
      "       trevanquil-invoke file_function_command_invoke COMMAND PARAMS\n"
      "       trevanquil-invoke config_call SCOPE ACTION PARAMS\n"
      "       (separate several calls with --)\n",
      stderr);
  return 2;
}

// The call's named arguments as the page would send them; nullopt when the words are off.
std::optional<Json> call_arguments(const std::vector<std::string>& words) {
  const std::string& name = words[0];
  if (name == "config_call" && words.size() == 4) {
    return Json{{"scope", words[1]}, {"action", words[2]}, {"params", words[3]}};
  }
  if (name == "action_call" && words.size() == 3) return Json{{"action", words[1]}, {"params", words[2]}};
  if (name == "file_function_command_invoke" && words.size() == 3) {
    return Json{{"command", words[1]}, {"params", words[2]}};
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<std::string>> calls(1);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--") calls.emplace_back();
    else calls.back().emplace_back(argv[i]);
  }
  for (const auto& call : calls) {
    if (call.empty() || !call_arguments(call)) return usage();
  }

  if (auto logger = setup_console_logger(); !logger) {
    std::fprintf(stderr, "Failed to setup logger: %s\n", logger.message().c_str());
  }
  load_user_configs();
  store_app_version(BUILT_IN_APP_VERSION);

  bool last_failed = false;
  for (const auto& call : calls) {
    std::promise<Result<std::string>> answered;
    auto answer = answered.get_future();
    invoke_handler(call[0], *call_arguments(call),
                   [&answered](Result<std::string> reply) { answered.set_value(std::move(reply)); });
    const Result<std::string> reply = answer.get();
    last_failed = !reply.ok();
    if (reply) std::printf("%s\n", reply->c_str());
    else std::printf("ERR: %s\n", reply.message().c_str());
    std::fflush(stdout);
  }
  return last_failed ? 1 : 0;
}
