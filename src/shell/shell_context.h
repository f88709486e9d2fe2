#pragma once
// What the plug-ins and the bridge share while the program runs: the window and its view,
// the registered plug-ins, the page's event listeners and images. Main thread only.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/event_hub.h"
#include "shell/image_resources.h"
#include "shell/plugin_registry.h"

namespace trevanquil {

struct ShellContext {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  const char* window_label = "main";
  PluginRegistry plugins;
  EventHub events;
  ImageResources images;
  // Set by "plugin:process|restart": once the window is gone the program starts afresh.
  bool restart_requested = false;
};

}  // namespace trevanquil
