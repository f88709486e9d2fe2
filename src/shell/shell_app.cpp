#include "shell/shell_app.h"

#include <cstdio>
#include <string>

#include "lib/app_dirs.h"
#include "log/log.h"
#include "platform/platform.h"
#include "shell/automation.h"
#include "shell/automation_session.h"
#include "shell/bridge.h"
#include "shell/bridge_message.h"
#include "shell/builtin_config.h"
#include "shell/framework_info.h"
#include "shell/main_window.h"
#include "shell/plugins/plugins.h"
#include "shell/setup_app.h"
#include "shell/uri_scheme.h"

namespace trevanquil {
namespace {

constexpr int BUILD_FAILURE_STATUS = 101;

int build_failure(std::string_view diagnostic) {
  std::fprintf(stderr, "error while running %s application: %.*s\n", std::string(FRAMEWORK_NAME).c_str(),
               static_cast<int>(diagnostic.size()), diagnostic.data());
  return BUILD_FAILURE_STATUS;
}

// The view's own data (storage, caches) stays inside the application-data folder.
WebKitWebContext* make_web_context() {
  WebKitWebsiteDataManager* data = nullptr;
  if (auto app_data = get_app_data_dir()) {
    const std::string data_dir = *app_data + "/webview/data";
    const std::string cache_dir = *app_data + "/webview/cache";
    data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                           cache_dir.c_str(), nullptr);
  } else {
    data = webkit_website_data_manager_new_ephemeral();
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // Nothing the page does may become a download.
  g_signal_connect(context, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                     webkit_download_cancel(download);
                   }),
                   nullptr);
  return context;
}

// The set-up hook runs once the loop is running and the window exists; the page loads
// after it, so APP_STATUS holds the version before the page's first call.
gboolean run_setup_hook(gpointer data) {
  auto& shell = *static_cast<ShellContext*>(data);
  if (auto set_up = setup_app(shell.plugins); !set_up) {
    std::fprintf(stderr, "Failed to setup app: %s\n", set_up.message().c_str());
    std::fflush(nullptr);
    std::_Exit(BUILD_FAILURE_STATUS);
  }
  open_start_page(shell);
  return G_SOURCE_REMOVE;
}

}  // namespace

int run_application(const AssetTable& assets, char** argv) {
  // The program takes no command-line arguments, GTK's included; its name for the desktop
  // (the window class the desktop entry names) is set here instead of taken from them.
  g_set_prgname("trevanquil");
  g_set_application_name(BUILTIN_CONFIG.product_name);
  if (!gtk_init_check(nullptr, nullptr)) return build_failure("Failed to initialize GTK: cannot open display");
  auto token = make_bridge_token();
  if (!token) return build_failure("Failed to make the bridge token: " + token.message());

  static ShellContext shell;
  register_plugins(shell.plugins);
  WebKitWebContext* context = make_web_context();
  register_app_scheme(context, assets);
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  install_bridge(shell, manager, *token);
  const bool automation = automation_mode();
  if (automation) accept_automation_sessions(shell, context);
  create_main_window(shell, context, manager, automation);

  g_idle_add_full(G_PRIORITY_HIGH, run_setup_hook, &shell, nullptr);
  gtk_main();

  if (shell.restart_requested) {
    std::fflush(nullptr);
    const auto failed = platform::restart_process(argv);
    log_error(ROOT_LOG_TARGET, "Failed to restart: {}", failed.message);
    return 1;
  }
  return 0;
}

}  // namespace trevanquil
