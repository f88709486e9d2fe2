// "menu": the program has no menus; every granted command says so.

#include <fmt/format.h>

#include "shell/plugins/plugins.h"

namespace trevanquil {

Plugin menu_plugin() {
  Plugin plugin{"menu", {}};
  for (const char* command :
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
        "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
        "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
        "text"}) {
    plugin.commands[command] = unavailable(fmt::format("plugin:menu|{} is not available on Linux", command));
  }
  return plugin;
}

}  // namespace trevanquil
