#pragma once
// The plug-ins of the running program, looked up by command key. Registering a plug-in
// under a name that is taken replaces the earlier one. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/plugin.h"

namespace trevanquil {

// "plugin:dialog|open" -> {"dialog", "open"}; nullopt for any other shape.
std::optional<std::pair<std::string_view, std::string_view>> split_plugin_key(std::string_view key);

class PluginRegistry {
 public:
  void add(Plugin plugin);
  // The command the key names, or nullptr.
  const PluginCommand* find(std::string_view key) const;

 private:
  std::map<std::string, Plugin, std::less<>> plugins_;
};

}  // namespace trevanquil
