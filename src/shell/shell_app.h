#pragma once
// Assembling and running the desktop application: the window with its view, the
// interface files, the bridge, the plug-ins and the set-up hook; then the main loop until
// the window is gone.

#include "shell/asset_table.h"

namespace trevanquil {

// Answers the process's exit status: 0 after the window was closed; 101 when the
// application cannot be built (no display), with "error while running WebKitGTK
// application: ..." on standard error and no log line. After "plugin:process|restart"
// it does not return: the program starts afresh in the same process.
int run_application(const AssetTable& assets, char** argv);

}  // namespace trevanquil
