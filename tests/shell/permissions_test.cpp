#include "shell/permissions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/plugin_registry.h"

using namespace trevanquil;

namespace {

const CallSource OWN_PAGE{"main", true};

TEST(Permissions, GrantNinetyTwoCommandsInKeyOrderToTheMainWindowOfTheOwnOrigin) {
  std::map<std::string, int> per_plugin;
  for (size_t i = 0; i < MAIN_WINDOW_PERMISSIONS.size(); ++i) {
    const auto& grant = MAIN_WINDOW_PERMISSIONS[i];
    if (i > 0) {
      EXPECT_LT(MAIN_WINDOW_PERMISSIONS[i - 1].key, grant.key);
    }
    EXPECT_EQ(grant.window_pattern, "main");
    EXPECT_TRUE(grant.local_origin_only);
    const auto parts = split_plugin_key(grant.key);
    ASSERT_TRUE(parts) << grant.key;
    ++per_plugin[std::string(parts->first)];
  }
  EXPECT_EQ(MAIN_WINDOW_PERMISSIONS.size(), 92u);
  const std::map<std::string, int> expected{
      {"app", 3},  {"clipboard-manager", 1}, {"dialog", 2},    {"event", 4}, {"image", 5},   {"menu", 22},  {"os", 7},
      {"path", 8}, {"process", 1},           {"resources", 1}, {"tray", 11}, {"updater", 4}, {"window", 23}};
  EXPECT_EQ(per_plugin, expected);
}

TEST(Permissions, AdmitTheGrantedCommandsAndRefuseTheOthersWithTheAclText) {
  for (const char* key :
       {"plugin:dialog|open", "plugin:dialog|save", "plugin:process|restart", "plugin:clipboard-manager|read",
        "plugin:os|arch", "plugin:os|exe_extension", "plugin:os|family", "plugin:os|locale", "plugin:os|os_type",
        "plugin:os|platform", "plugin:os|version", "plugin:app|name", "plugin:app|version",
        "plugin:app|framework_version", "plugin:window|internal_toggle_maximize", "plugin:window|inner_size",
        "plugin:updater|check", "plugin:updater|download_and_install", "plugin:event|listen"}) {
    EXPECT_TRUE(check_plugin_permission(key, OWN_PAGE).ok()) << key;
  }
  for (const char* key : {"plugin:dialog|message",
                          "plugin:dialog|ask",
                          "plugin:dialog|confirm",
                          "plugin:process|exit",
                          "plugin:os|hostname",
                          "plugin:clipboard-manager|write",
                          "plugin:app|app_show",
                          "plugin:app|app_hide",
                          "plugin:app|default_window_icon",
                          "plugin:webview|webview_position",
                          "plugin:webview|webview_size",
                          "plugin:webview|internal_toggle_devtools",
                          "plugin:window|set_title",
                          "plugin:window|close",
                          "plugin:window|minimize",
                          "plugin:window|toggle_maximize",
                          "plugin:window|start_dragging",
                          "plugin:nonexistent|open",
                          "plugin:dialog|open ",
                          "plugin:Dialog|open",
                          "plugin:dialog",
                          ""}) {
    const auto refused = check_plugin_permission(key, OWN_PAGE);
    ASSERT_FALSE(refused.ok()) << key;
    EXPECT_EQ(refused.message(), "Command " + std::string(key) + " not allowed by ACL");
  }
}

TEST(Permissions, TheWindowLabelMustBeMainExactlyAndThePageLocal) {
  for (const char* label : {"main2", "mai", "Main", "", "main*"}) {
    EXPECT_FALSE(check_plugin_permission("plugin:dialog|open", {label, true}).ok()) << label;
  }
  EXPECT_FALSE(check_plugin_permission("plugin:dialog|open", {"main", false}).ok());
}

}  // namespace
