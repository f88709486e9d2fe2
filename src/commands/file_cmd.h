#pragma once
// Handlers of the file commands: moving, copying, naming, reading and writing one file,
// its attributes, splitting and joining, counting and clearing trees.

#include "commands/command_result.h"

namespace trevanquil {

CommandAnswer file_rename(const Json& params);  // also "path.rename"
CommandAnswer file_copy(const Json& params);
CommandAnswer file_get_name(const Json& params);
CommandAnswer file_get_extension(const Json& params);
CommandAnswer file_read(const Json& params);
CommandAnswer file_write(const Json& params);

// file_info_cmd.cpp
CommandAnswer file_info_basic(const Json& params);
CommandAnswer file_info_metadata(const Json& params);

// file_tree_cmd.cpp
CommandAnswer file_binary_split(const Json& params);
CommandAnswer file_binary_join(const Json& params);
CommandAnswer file_count_files(const Json& params);
CommandAnswer files_clear(const Json& params);

}  // namespace trevanquil
