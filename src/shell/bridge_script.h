#pragma once
// The script injected at document start into the top frame of the program's own pages.
// It defines one frozen global, `window.__TREVANQUIL__`, with invoke(command, args),
// listen(event, handler) and emit(event, payload), and keeps the bridge token in its
// closure, out of reach of every other frame.

#include <string>
#include <string_view>

namespace trevanquil {

// The name of the script message handler the bridge talks through.
inline constexpr std::string_view BRIDGE_HANDLER_NAME = "trevanquil";

std::string bridge_script(std::string_view token);

// A statement that hands one event to the page listener registered as `callback_id`:
// {event, id, payload}. `event_json` is the event object's JSON text.
std::string bridge_delivery(int64_t callback_id, std::string_view event_json);

}  // namespace trevanquil
