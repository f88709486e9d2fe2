#pragma once
// The program's one window, "main", and its web view, made as the built-in configuration
// says. Destroying the window ends the program's child processes and then the main loop.

#include "shell/shell_context.h"

namespace trevanquil {

// Creates the window and view into `shell` (not yet shown, nothing loaded). With
// `automation` the view is made for WebKitWebDriver to drive.
void create_main_window(ShellContext& shell, WebKitWebContext* context, WebKitUserContentManager* manager,
                        bool automation);

// Shows the window and loads the start page.
void open_start_page(ShellContext& shell);

}  // namespace trevanquil
