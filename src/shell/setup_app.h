#pragma once
// The set-up hook: runs once on the main thread when the loop is ready and the window
// exists. It publishes the version in APP_STATUS ("App version: <version>") and adds the
// self-update plug-in, built from the configuration's "updater" entry.

#include "lib/result.h"
#include "shell/plugin_registry.h"

namespace trevanquil {

// Fails with the self-update plug-in's error (the caller ends the program with it).
Status setup_app(PluginRegistry& plugins);

}  // namespace trevanquil
