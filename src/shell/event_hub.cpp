#include "shell/event_hub.h"

#include <algorithm>

#include "shell/bridge_script.h"

namespace trevanquil {

bool is_valid_event_name(std::string_view event) {
  if (event.empty()) return false;
  return std::all_of(event.begin(), event.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

int64_t EventHub::listen(const std::string& event, int64_t callback_id) {
  const int64_t event_id = next_event_id_++;
  listeners_.push_back({event, event_id, callback_id});
  return event_id;
}

void EventHub::unlisten(std::string_view event, int64_t event_id) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.event == event && l.event_id == event_id; });
}

void EventHub::emit(std::string_view event, const Json& payload) {
  if (!run_script_) return;
  // A listener may unlisten while events are handed out; work on a copy.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& listener : listeners) {
    if (listener.event != event) continue;
    const Json delivered{{"event", listener.event}, {"id", listener.event_id}, {"payload", payload}};
    run_script_(bridge_delivery(listener.callback_id, to_compact_text(delivered)));
  }
}

}  // namespace trevanquil
