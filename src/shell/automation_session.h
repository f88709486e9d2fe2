#pragma once
// WebKitWebDriver's sessions: in automation mode the web context accepts them, and the
// browsing context a session asks for is the program's own view.

#include "shell/shell_context.h"

namespace trevanquil {

void accept_automation_sessions(ShellContext& shell, WebKitWebContext* context);

}  // namespace trevanquil
