#pragma once
// Facts about the build and the user's environment; no parameters are read.

#include "commands/command_result.h"

namespace trevanquil {

CommandAnswer env_platform(const Json& params);      // "linux"
CommandAnswer env_arch(const Json& params);          // the build's processor architecture
CommandAnswer env_is_debug(const Json& params);      // false in a release build
CommandAnswer env_app_data_dir(const Json& params);  // the application-data folder
CommandAnswer env_home_dir(const Json& params);      // the user's home folder

}  // namespace trevanquil
