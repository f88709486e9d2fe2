#pragma once
// The plug-ins, one file each. The shell registers them at start (the updater in the
// set-up hook); the permission set decides which of their commands a page may call.

#include "lib/json.h"
#include "lib/result.h"
#include "shell/plugin.h"
#include "shell/plugin_registry.h"

namespace trevanquil {

Plugin app_plugin();
Plugin clipboard_manager_plugin();
Plugin dialog_plugin();
Plugin event_plugin();
Plugin image_plugin();
Plugin menu_plugin();
Plugin os_plugin();
Plugin path_plugin();
Plugin process_plugin();
Plugin resources_plugin();
Plugin tray_plugin();
Plugin window_plugin();

// Registers every plug-in the program starts with: the ones it adds (process, os,
// clipboard-manager, dialog), then the ones every window has. The updater comes later,
// from the set-up hook.
void register_plugins(PluginRegistry& plugins);

// Built from the configuration's "updater" entry; fails when it has no usable public key.
Result<Plugin> updater_plugin(const Json& config_entry);

}  // namespace trevanquil
