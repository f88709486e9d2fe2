#include "shell/permissions.h"

#include <fnmatch.h>

#include <algorithm>
#include <string>

namespace trevanquil {
namespace {

// The granted command keys, ordered by key. Of the plug-ins' commands these are left out
// on purpose: app "app_hide", "app_show", "default_window_icon"; clipboard-manager
// "write"; dialog "ask", "confirm", "message"; os "hostname"; process "exit"; every
// webview command; and every window command that changes the window ("set_...",
// "close", "minimize", ...) rather than reading it.
constexpr std::array<std::string_view, GRANTED_COMMAND_COUNT> GRANTED_KEYS = {
    "plugin:app|framework_version",
    "plugin:app|name",
    "plugin:app|version",
    "plugin:clipboard-manager|read",
    "plugin:dialog|open",
    "plugin:dialog|save",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:image|from_bytes",
    "plugin:image|from_path",
    "plugin:image|new",
    "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append",
    "plugin:menu|create_default",
    "plugin:menu|get",
    "plugin:menu|insert",
    "plugin:menu|is_checked",
    "plugin:menu|is_enabled",
    "plugin:menu|items",
    "plugin:menu|new",
    "plugin:menu|popup",
    "plugin:menu|prepend",
    "plugin:menu|remove",
    "plugin:menu|remove_at",
    "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp",
    "plugin:menu|set_checked",
    "plugin:menu|set_enabled",
    "plugin:menu|set_icon",
    "plugin:menu|set_text",
    "plugin:menu|text",
    "plugin:os|arch",
    "plugin:os|exe_extension",
    "plugin:os|family",
    "plugin:os|locale",
    "plugin:os|os_type",
    "plugin:os|platform",
    "plugin:os|version",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|join",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:path|resolve_directory",
    "plugin:process|restart",
    "plugin:resources|close",
    "plugin:tray|get_by_id",
    "plugin:tray|new",
    "plugin:tray|remove_by_id",
    "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template",
    "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path",
    "plugin:tray|set_title",
    "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    "plugin:updater|check",
    "plugin:updater|download",
    "plugin:updater|download_and_install",
    "plugin:updater|install",
    "plugin:window|available_monitors",
    "plugin:window|current_monitor",
    "plugin:window|cursor_position",
    "plugin:window|inner_position",
    "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|is_closable",
    "plugin:window|is_decorated",
    "plugin:window|is_focused",
    "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable",
    "plugin:window|is_maximized",
    "plugin:window|is_minimizable",
    "plugin:window|is_minimized",
    "plugin:window|is_resizable",
    "plugin:window|is_visible",
    "plugin:window|monitor_from_point",
    "plugin:window|outer_position",
    "plugin:window|outer_size",
    "plugin:window|primary_monitor",
    "plugin:window|scale_factor",
    "plugin:window|theme",
    "plugin:window|title",
};

constexpr std::array<PermissionGrant, GRANTED_COMMAND_COUNT> make_grants() {
  std::array<PermissionGrant, GRANTED_COMMAND_COUNT> grants{};
  for (size_t i = 0; i < GRANTED_KEYS.size(); ++i) grants[i] = {GRANTED_KEYS[i], "main", true};
  return grants;
}

constexpr bool keys_are_ordered() {
  for (size_t i = 1; i < GRANTED_KEYS.size(); ++i) {
    if (!(GRANTED_KEYS[i - 1] < GRANTED_KEYS[i])) return false;
  }
  return true;
}
static_assert(keys_are_ordered(), "granted keys must stay sorted and unique for the binary search");

bool window_matches(std::string_view pattern, std::string_view label) {
  return ::fnmatch(std::string(pattern).c_str(), std::string(label).c_str(), 0) == 0;
}

}  // namespace

const std::array<PermissionGrant, GRANTED_COMMAND_COUNT> MAIN_WINDOW_PERMISSIONS = make_grants();

Status check_plugin_permission(std::string_view key, const CallSource& source) {
  const auto found = std::lower_bound(MAIN_WINDOW_PERMISSIONS.begin(), MAIN_WINDOW_PERMISSIONS.end(), key,
                                      [](const PermissionGrant& grant, std::string_view k) { return grant.key < k; });
  if (found != MAIN_WINDOW_PERMISSIONS.end() && found->key == key &&
      window_matches(found->window_pattern, source.window_label) &&
      (!found->local_origin_only || source.local_origin)) {
    return {};
  }
  return make_error("Command " + std::string(key) + " not allowed by ACL");
}

}  // namespace trevanquil
