#include "shell/plugin_registry.h"

namespace trevanquil {

std::optional<std::pair<std::string_view, std::string_view>> split_plugin_key(std::string_view key) {
  constexpr std::string_view PREFIX = "plugin:";
  if (key.substr(0, PREFIX.size()) != PREFIX) return std::nullopt;
  key.remove_prefix(PREFIX.size());
  const size_t bar = key.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == key.size()) return std::nullopt;
  return std::make_pair(key.substr(0, bar), key.substr(bar + 1));
}

void PluginRegistry::add(Plugin plugin) {
  std::string name = plugin.name;
  plugins_.insert_or_assign(std::move(name), std::move(plugin));
}

const PluginCommand* PluginRegistry::find(std::string_view key) const {
  const auto parts = split_plugin_key(key);
  if (!parts) return nullptr;
  const auto plugin = plugins_.find(parts->first);
  if (plugin == plugins_.end()) return nullptr;
  const auto command = plugin->second.commands.find(parts->second);
  return command == plugin->second.commands.end() ? nullptr : &command->second;
}

}  // namespace trevanquil
