#pragma once
// The tool registry's commands: the catalogue, one tool's path, and the answer of
// "tool.model." commands.

#include <string>

#include "commands/command_result.h"

namespace trevanquil {

// Content: {"exe_names": [sorted], "items": {name: tool JSON}, "model_names": [sorted]}.
// The parameters are not read.
CommandAnswer tool_data_get_all_tools(const Json& params);

// "tool_name" (alias "name"). Content: the tool's bin_path; an unregistered name answers
// status "error" with "Tool `<name>` not found.".
CommandAnswer tool_data_get_bin_path(const Json& params);

// A model tool has no program: the first of "arguments" being "--version" or "-v"
// answers "is_exists", any other first argument null; no arguments answers status
// "error", "No arguments provided.". The path is not used. Never fails.
CommandAnswer tool_model_invoke(const std::string& bin_path, const Json& params);

}  // namespace trevanquil
