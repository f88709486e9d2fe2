#pragma once
// The updater command family: the installer download and the data-pack updates.

#include "commands/command_result.h"

namespace trevanquil {

// "updater.download_app_windows_installer": {"version"} -> the installer's local path.
CommandAnswer download_app_windows_installer(const Json& params);

// "updater.update_functions" and "updater.update_i18n": install the release server's pack
// when it is newer than the installed one. The parameters are not read.
CommandAnswer update_functions(const Json& params);
CommandAnswer update_i18n(const Json& params);

}  // namespace trevanquil
