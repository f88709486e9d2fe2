#include "shell/shutdown.h"

#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {

void handle_window_event(WindowEvent event) {
  if (event != WindowEvent::Destroyed) return;
  log_info(ROOT_LOG_TARGET, "Closing app, kill all child processes...");
  const int own_pid = platform::current_process_id();
  log_info(ROOT_LOG_TARGET, "Current process id: {}", own_pid);
  for (const auto& process : platform::list_processes()) {
    if (process.parent_pid != own_pid) continue;
    // Whether the kill worked is not looked at: the child may have ended meanwhile.
    (void)platform::kill_child_and_wait(process.pid);
    log_info(ROOT_LOG_TARGET, "Killed child process: {}, {}", process.pid, process.name);
  }
}

}  // namespace trevanquil
