#include "shell/bridge_script.h"

#include <fmt/format.h>

#include "shell/bridge_message.h"

namespace trevanquil {
namespace {

// The script. invoke() resolves with the answer and rejects with the error text (the
// three interface commands answer JSON text, plug-ins a JSON value). Everything it
// relies on is taken at document start, before any page code runs.
constexpr std::string_view SCRIPT = R"JS((() => {
  "use strict";
  const token = "@TOKEN@";
  const maxLength = @MAX_LENGTH@;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers["@HANDLER@"];
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const hasOwn = Object.prototype.hasOwnProperty;
  const listeners = new Map();
  let nextListener = 1;

  const errorText = (error) => (error && error.message !== undefined ? String(error.message) : String(error));

  function invoke(command, args) {
    return new Promise((resolve, reject) => {
      let message;
      try {
        message = stringify({ token, command: String(command), args: args === undefined ? {} : args });
      } catch (error) {
        reject(`invalid args for command \`${String(command)}\`: ${errorText(error)}`);
        return;
      }
      if (message.length > maxLength) {
        reject(`Message too large: ${message.length} characters, at most ${maxLength}`);
        return;
      }
      post(message).then((answer) => {
        let reply;
        try {
          reply = parse(answer);
        } catch (error) {
          reject(errorText(error));
          return;
        }
        if (hasOwn.call(reply, "error")) reject(reply.error);
        else resolve(reply.ok);
      }, (error) => reject(errorText(error)));
    });
  }

  async function listen(event, listener) {
    if (typeof listener !== "function") {
      throw "invalid args `handler` for command `listen`: expected a function";
    }
    const callback = nextListener++;
    listeners.set(callback, listener);
    let eventId;
    try {
      eventId = await invoke("plugin:event|listen", { event, handler: callback });
    } catch (error) {
      listeners.delete(callback);
      throw error;
    }
    return () => {
      listeners.delete(callback);
      return invoke("plugin:event|unlisten", { event, eventId });
    };
  }

  function emit(event, payload) {
    return invoke("plugin:event|emit", { event, payload }).then(() => undefined);
  }

  function deliver(callback, event) {
    const listener = listeners.get(callback);
    if (!listener) return;
    try {
      listener(event);
    } catch (error) {
      console.error(error);
    }
  }

  const bridge = Object.create(null);
  Object.defineProperties(bridge, {
    invoke: { value: invoke, enumerable: true },
    listen: { value: listen, enumerable: true },
    emit: { value: emit, enumerable: true },
    _deliver: { value: deliver, enumerable: false },
  });
  Object.freeze(bridge);
  Object.defineProperty(window, "__TREVANQUIL__", { value: bridge, writable: false, configurable: false });
})();
)JS";

void replace(std::string& text, std::string_view placeholder, std::string_view value) {
  const size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string bridge_script(std::string_view token) {
  std::string script(SCRIPT);
  replace(script, "@TOKEN@", token);
  replace(script, "@MAX_LENGTH@", std::to_string(MAX_BRIDGE_MESSAGE_BYTES));
  replace(script, "@HANDLER@", BRIDGE_HANDLER_NAME);
  return script;
}

std::string bridge_delivery(int64_t callback_id, std::string_view event_json) {
  return fmt::format("window.__TREVANQUIL__._deliver({}, {});", callback_id, event_json);
}

}  // namespace trevanquil
