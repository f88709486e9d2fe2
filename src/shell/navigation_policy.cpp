#include "shell/navigation_policy.h"

#include <string>

#include "log/log.h"
#include "shell/app_origin.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::navigation";

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitURIRequest* request =
          webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
      const char* uri = webkit_uri_request_get_uri(request);
      const std::string address = uri ? uri : "";
      if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        log_info(LOG_TARGET, "Refused to open a new window for {}", address);
        webkit_policy_decision_ignore(decision);
      } else if (!is_allowed_navigation(address)) {
        log_info(LOG_TARGET, "Refused to navigate to {}", address);
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      // What the view cannot show would become a download; the page never starts one.
      if (!webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

void keep_on_app_origin(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace trevanquil
