// Process start. In this order: logging, the start-up lines, the two settings records,
// then the desktop application, whose main loop keeps the main thread until the window
// is gone. The program reads no command-line arguments.

#include <cstdio>
#include <cstdlib>

#include "app/logger_setup.h"
#include "config/user_config.h"
#include "lib/app_dirs.h"
#include "log/log.h"
#include "platform/platform.h"
#include "shell/framework_info.h"
#include "shell/glib_log.h"
#include "shell/shell_app.h"
#include "shell/start_lines.h"
#include "shell/ui_assets.h"

using namespace trevanquil;

namespace {

void log_platform_facts() {
  // Gathered only when the line will be written.
  if (!log_enabled(logging::Level::Info, ROOT_LOG_TARGET)) return;
  const auto os_version = platform::os_version();
  const auto exe_dir = get_exe_dir();
  const std::string framework = framework_version();
  log_info(ROOT_LOG_TARGET, "{}",
           platform_line({current_platform(), os_version ? *os_version : "unknown", current_architecture(),
                          FRAMEWORK_NAME, framework, exe_dir ? *exe_dir : "unknown"}));
}

}  // namespace

int main(int, char** argv) {
  route_glib_logs();
  if (auto logger = setup_logger(); !logger) log_error(ROOT_LOG_TARGET, "Failed to setup logger: {}", logger.message());
  log_info(ROOT_LOG_TARGET, "main start");
  log_platform_facts();
  load_user_configs();
  const int status = run_application(UI_ASSETS, argv);
  // Workers of the pool may still be inside commands; the process ends without waiting
  // for them (their programs were ended with the window).
  std::fflush(nullptr);
  std::_Exit(status);
}
