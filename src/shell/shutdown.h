#pragma once
// The window-event hook: when the window is destroyed, every process the program itself
// started is ended (its direct children, WebKit's web and network processes and the
// programs of running commands among them), each one waited for before the next.

namespace trevanquil {

enum class WindowEvent { Destroyed, CloseRequested, Resized, Moved, Focused, Other };

// Acts on Destroyed only: writes "Closing app, kill all child processes...", "Current
// process id: <pid>" and one "Killed child process: <pid>, <name>" per child.
void handle_window_event(WindowEvent event);

}  // namespace trevanquil
