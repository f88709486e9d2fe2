#pragma once
// The application configuration compiled into the program: who it is, the one window it
// opens, and how the self-update plug-in reaches the release server. Nothing here is read
// from a file or changed while the program runs.

#include <string>

#include "lib/json.h"

namespace trevanquil {

struct WindowConfig {
  const char* label;
  const char* start_page;  // a page of the built-in interface files
  const char* title;
  int width;
  int height;
  bool centered;
  bool resizable;
  bool decorations;
  bool dark_theme;
  bool file_drop;  // dropped files are reported to the page instead of being opened
  bool zoom_keys;
};

// The package record beside the configuration: the app plug-in answers from it and the
// set-up hook takes the version from it.
struct PackageInfo {
  const char* name;
  const char* version;
  const char* authors;
  const char* description;
  const char* program_name;  // also the root log target
};

struct BuiltinConfig {
  const char* product_name;
  const char* version;
  const char* identifier;
  WindowConfig window;
  PackageInfo package;
  const char* updater_endpoint_path;  // joined to the release server's base address
  const char* updater_pubkey;         // Base64 of a minisign public-key file
};

extern const BuiltinConfig BUILTIN_CONFIG;

// The plug-in section's "updater" entry: {"endpoints": [<release base>/latest/app.json],
// "pubkey": ...}. The base honours TREVANQUIL_RELEASE_BASE, so it is made at run time.
Json updater_plugin_config();

}  // namespace trevanquil
