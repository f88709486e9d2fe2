// "process": restarting the program. The window is closed as usual (the shutdown lines
// are written and the children ended), then the program replaces itself with a fresh
// start of the same executable. Ending the program is not granted to the page.

#include "shell/main_thread.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {

Plugin process_plugin() {
  Plugin plugin{"process", {}};
  plugin.commands["restart"] = [](ShellContext& shell, const Json&, PluginReply) {
    // The call never answers: the page goes away with the program.
    // The window goes once this page call has returned, not from inside it.
    shell.restart_requested = true;
    post_to_main_thread([&shell] {
      if (shell.window) gtk_widget_destroy(GTK_WIDGET(shell.window));
    });
  };
  return plugin;
}

}  // namespace trevanquil
