#pragma once
// Handlers of the path commands: questions about paths, folder listings, new names,
// showing paths in the file manager and deleting them.

#include "commands/command_result.h"

namespace trevanquil {

CommandAnswer path_exists(const Json& params);
CommandAnswer path_relative_with_home_dir(const Json& params);
CommandAnswer path_absolute_with_home_dir(const Json& params);
CommandAnswer path_split(const Json& params);
CommandAnswer path_read(const Json& params);
CommandAnswer path_make_unused_path(const Json& params);
CommandAnswer path_join(const Json& params);
CommandAnswer dir_list(const Json& params);
CommandAnswer path_new_temp_file_path(const Json& params);

// path_action_cmd.cpp
CommandAnswer path_locate(const Json& params);
CommandAnswer path_locate_app_data_dir(const Json& params);
CommandAnswer path_delete(const Json& params);

// task_path_cmd.cpp
CommandAnswer path_parse_for_task(const Json& params);

}  // namespace trevanquil
