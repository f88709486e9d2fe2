#include "shell/plugins/plugins.h"

namespace trevanquil {

void register_plugins(PluginRegistry& plugins) {
  for (Plugin (*make)() :
       {process_plugin, os_plugin, clipboard_manager_plugin, dialog_plugin, path_plugin, event_plugin, window_plugin,
        app_plugin, resources_plugin, image_plugin, menu_plugin, tray_plugin}) {
    plugins.add(make());
  }
}

}  // namespace trevanquil
