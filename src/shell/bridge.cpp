#include "shell/bridge.h"

#include <exception>
#include <memory>

#include "app/interface_commands.h"
#include "log/log.h"
#include "shell/app_origin.h"
#include "shell/bridge_message.h"
#include "shell/bridge_script.h"
#include "shell/main_thread.h"
#include "shell/permissions.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::bridge";

struct BridgeState {
  ShellContext* shell;
  std::string token;
  JSCContext* values;  // where reply values are made
};

// One page call's reply, kept until it is answered (possibly much later, from the main
// loop). Answering twice is ignored.
class PageReply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* values)
      : reply_(webkit_script_message_reply_ref(reply)), values_(values) {}
  ~PageReply() {
    if (reply_) webkit_script_message_reply_unref(reply_);
  }
  PageReply(const PageReply&) = delete;
  PageReply& operator=(const PageReply&) = delete;

  void resolve(const Json& value) { send(bridge_ok(value)); }
  void reject(std::string_view text) { send(bridge_error(text)); }

 private:
  void send(const std::string& envelope) {
    if (!reply_) return;
    JSCValue* value = jsc_value_new_string(values_, envelope.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* values_;
};

bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

void call_plugin(ShellContext& shell, const BridgeMessage& message, bool local, std::shared_ptr<PageReply> reply) {
  if (auto allowed = check_plugin_permission(message.command, {shell.window_label, local}); !allowed) {
    return reply->reject(allowed.message());
  }
  const PluginCommand* command = shell.plugins.find(message.command);
  if (!command) return reply->reject("Command " + message.command + " not found");
  (*command)(shell, message.args, [reply](Result<Json> answer) {
    if (answer)
      reply->resolve(*answer);
    else
      reply->reject(answer.message());
  });
}

void call_interface_command(const BridgeMessage& message, std::shared_ptr<PageReply> reply) {
  const bool handled = invoke_handler(message.command, message.args, [reply](Result<std::string> answer) {
    auto shared = std::make_shared<Result<std::string>>(std::move(answer));
    const auto answer_page = [reply, shared] {
      if (*shared)
        reply->resolve(Json(**shared));
      else
        reply->reject(shared->message());
    };
    // Commands of the worker pool answer from its threads; the page is answered here.
    if (on_main_thread())
      answer_page();
    else
      post_to_main_thread(answer_page);
  });
  if (!handled) reply->reject("Command " + message.command + " not found");
}

void dispatch(BridgeState& state, const BridgeMessage& message, std::shared_ptr<PageReply> reply) {
  ShellContext& shell = *state.shell;
  const char* uri = shell.view ? webkit_web_view_get_uri(shell.view) : nullptr;
  const bool local = uri && is_app_origin(uri);
  if (message.command.rfind("plugin:", 0) == 0) return call_plugin(shell, message, local, std::move(reply));
  if (!local) {
    log_warn(LOG_TARGET, "Refused {} from {}", message.command, uri ? uri : "no page");
    return reply->reject("Command " + message.command + " is answered only for the program's own pages");
  }
  call_interface_command(message, std::move(reply));
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* raw_reply, gpointer data) {
  auto& state = *static_cast<BridgeState*>(data);
  auto reply = std::make_shared<PageReply>(raw_reply, state.values);
  std::string text;
  if (jsc_value_is_string(value)) {
    GBytes* bytes = jsc_value_to_string_as_bytes(value);
    gsize size = 0;
    const auto* data_bytes = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // The bytes end with the string's terminating NUL.
    if (size > 0 && data_bytes[size - 1] == '\0') --size;
    text.assign(data_bytes ? data_bytes : "", size);
    g_bytes_unref(bytes);
  }
  auto message = read_bridge_message(text, state.token);
  if (!message) {
    log_warn(LOG_TARGET, "{}", message.message());
    reply->reject(message.message());
    return TRUE;
  }
  try {
    dispatch(state, *message, reply);
  } catch (const std::exception& error) {
    reply->reject(error.what());
  }
  return TRUE;
}

}  // namespace

void install_bridge(ShellContext& shell, WebKitUserContentManager* manager, const std::string& token) {
  auto* state = new BridgeState{&shell, token, jsc_context_new()};  // lives as long as the process
  const std::string handler(BRIDGE_HANDLER_NAME);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(), nullptr);
  const std::string signal = "script-message-with-reply-received::" + handler;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), state);

  // Only the top frame of the program's own pages receives the script.
  const std::string own_pages = std::string(APP_ORIGIN) + "/*";
  const gchar* allow_list[] = {own_pages.c_str(), nullptr};
  const std::string source = bridge_script(token);
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace trevanquil
