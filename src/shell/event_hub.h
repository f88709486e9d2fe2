#pragma once
// Page events: which listeners the page registered (through "plugin:event|listen") and
// handing an event to each of them. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// Letters, digits, "-", "/", ":" and "_", at least one.
bool is_valid_event_name(std::string_view event);

class EventHub {
 public:
  // Runs one script in the page's top frame.
  using ScriptRunner = std::function<void(const std::string& script)>;

  void set_script_runner(ScriptRunner runner) { run_script_ = std::move(runner); }

  // Registers the page's listener `callback_id` for the event; answers the event id that
  // unlisten takes.
  int64_t listen(const std::string& event, int64_t callback_id);
  void unlisten(std::string_view event, int64_t event_id);

  // Hands {event, id, payload} to every listener of the event, in the order they came.
  void emit(std::string_view event, const Json& payload);

  // A new page has none of the old page's listeners.
  void clear() { listeners_.clear(); }

  size_t listener_count() const { return listeners_.size(); }

 private:
  struct Listener {
    std::string event;
    int64_t event_id;
    int64_t callback_id;
  };
  ScriptRunner run_script_;
  std::vector<Listener> listeners_;
  int64_t next_event_id_ = 1;
};

}  // namespace trevanquil
