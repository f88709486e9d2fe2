#include "shell/automation_session.h"

#include <cstdio>

#include "log/log.h"
#include "shell/builtin_config.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::automation";

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<ShellContext*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  log_info(LOG_TARGET, "Automation session {} started", webkit_automation_session_get_id(session));
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(BUILTIN_CONFIG.version, "%u.%u.%u", &major, &minor, &micro);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, BUILTIN_CONFIG.product_name);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void accept_automation_sessions(ShellContext& shell, WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
}

}  // namespace trevanquil
