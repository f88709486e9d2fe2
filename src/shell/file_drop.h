#pragma once
// Files dropped on the window are reported to the page as the "drag-drop" event,
// {paths, position: {x, y}}, and never handed to WebKit, which would load them.

#include "shell/shell_context.h"

namespace trevanquil {

void report_file_drops(ShellContext& shell);

}  // namespace trevanquil
