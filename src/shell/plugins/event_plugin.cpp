// "event": the page's listeners and the events it sends. Events reach every listener of
// the window's page; the file-drop event comes from the window itself.

#include "app/invoke_args.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {
namespace {

Result<std::string> event_arg(const Json& args, std::string_view command) {
  auto event = string_arg(args, "event", command);
  if (!event) return event;
  if (!is_valid_event_name(*event)) {
    return invalid_args("event", command,
                        "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`");
  }
  return event;
}

Json payload_arg(const Json& args) {
  const auto found = args.is_object() ? args.find("payload") : args.end();
  return found == args.end() ? Json() : *found;
}

// emit_to's target: a window label, or an object carrying one ({"label": "main"}).
Result<std::string> target_label(const Json& args) {
  const auto found = args.is_object() ? args.find("target") : args.end();
  if (found == args.end()) return invalid_args("target", "emit_to", "command emit_to missing required key target");
  if (found->is_string()) return found->get<std::string>();
  if (found->is_object()) {
    const auto label = found->find("label");
    if (label != found->end() && label->is_string()) return label->get<std::string>();
  }
  return invalid_args("target", "emit_to", "expected a window label");
}

}  // namespace

Plugin event_plugin() {
  Plugin plugin{"event", {}};
  plugin.commands["listen"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto event = event_arg(args, "listen");
    if (!event) return std::move(event).error();
    auto callback = integer_arg(args, "handler", "listen");
    if (!callback) return std::move(callback).error();
    return Json(shell.events.listen(*event, *callback));
  });
  plugin.commands["unlisten"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto event = event_arg(args, "unlisten");
    if (!event) return std::move(event).error();
    auto event_id = integer_arg(args, "eventId", "unlisten");
    if (!event_id) return std::move(event_id).error();
    shell.events.unlisten(*event, *event_id);
    return Json();
  });
  plugin.commands["emit"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto event = event_arg(args, "emit");
    if (!event) return std::move(event).error();
    shell.events.emit(*event, payload_arg(args));
    return Json();
  });
  plugin.commands["emit_to"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto label = target_label(args);
    if (!label) return std::move(label).error();
    auto event = event_arg(args, "emit_to");
    if (!event) return std::move(event).error();
    // The program has one window; an event for another label has no one to reach.
    if (*label == shell.window_label) shell.events.emit(*event, payload_arg(args));
    return Json();
  });
  return plugin;
}

}  // namespace trevanquil
