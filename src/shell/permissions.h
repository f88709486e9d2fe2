#pragma once
// The permission set of the program's one window: which plug-in commands a page may call.
// Each grant admits one command key ("plugin:<plug-in>|<command>") to window "main" for
// pages of the program's own origin; nothing else is granted or denied. The program's own
// three interface commands need no grant.

#include <array>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

struct PermissionGrant {
  std::string_view key;
  std::string_view window_pattern;  // a glob pattern matched against the window's label
  bool local_origin_only;           // the page must come from the program's own origin
};

inline constexpr size_t GRANTED_COMMAND_COUNT = 92;

// Ordered by key, one grant per key.
extern const std::array<PermissionGrant, GRANTED_COMMAND_COUNT> MAIN_WINDOW_PERMISSIONS;

// Where a page call comes from.
struct CallSource {
  std::string_view window_label;
  bool local_origin;
};

// Succeeds when the set grants `key` to the source; otherwise fails with
// "Command <key> not allowed by ACL".
Status check_plugin_permission(std::string_view key, const CallSource& source);

}  // namespace trevanquil
