// "tray": the program has no tray icon; every granted command says so.

#include <fmt/format.h>

#include "shell/plugins/plugins.h"

namespace trevanquil {

Plugin tray_plugin() {
  Plugin plugin{"tray", {}};
  for (const char* command :
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}) {
    plugin.commands[command] = unavailable(fmt::format("plugin:tray|{} is not available on Linux", command));
  }
  return plugin;
}

}  // namespace trevanquil
