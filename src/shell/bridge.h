#pragma once
// The command bridge between the page and the program: one script message handler with
// reply. A message is answered only when it carries this start's token and the view
// shows the program's own origin; "plugin:" calls must also be granted by the permission
// set. The three interface commands go to the interface command handler ("config_call"
// answers at once on the main thread, the other two from the worker pool through the
// main loop); any other name is "Command <name> not found".

#include <string>

#include "shell/shell_context.h"

namespace trevanquil {

// Registers the handler and the injected script on the manager; `shell` and the token
// stay in use for the rest of the process.
void install_bridge(ShellContext& shell, WebKitUserContentManager* manager, const std::string& token);

}  // namespace trevanquil
