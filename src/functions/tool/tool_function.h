#pragma once
// One tool definition: a folder below functions/executables ("tool.exe") or
// functions/models ("tool.model") with config.json and worker.js.

#include <string>
#include <vector>

#include "functions/common/function_records.h"
#include "lib/result.h"

namespace trevanquil {

struct ToolFunction {
  std::string name;       // "<kind>.<folder name>"; the registry key and the tool's command
  std::string func_type;  // "tool.exe" or "tool.model"
  FunctionProfile profile;
  FunctionMatches matches;
  std::string worker_file;
  std::string worker_utils_file;
  std::string bin_path;  // the program or model file; not tested for existence here
  std::vector<std::string> bin_version_args;
  VersionBounds required_bin_version;  // shown to the user only, never compared
  Json installation;                   // kept as written (null when absent)
  bool available = false;              // set by the availability probe
  std::string version;                 // always empty
};

// Accepts or refuses one definition. Checks, in this order: "type" is "tool.exe" or
// "tool.model"; the shared checks of read_definition_basics; "bin"."path" present; an
// entry for this platform or "*"; the path resolved (see resolve_tool_bin_path);
// "tool.exe" needs at least one version argument.
Result<ToolFunction> build_tool_function(const std::string& name, const Json& config, const std::string& worker_file,
                                         const std::string& worker_utils_file);

// Where a tool's program or model lies:
// - a path beginning with "/" is absolute and stays as written;
// - another path holding "/" lies below the application-data folder, its "/" pieces
//   appended in order; a path whose ".." pieces climb out of that folder is refused;
// - a path without "/" stays as written (a bare program name is looked up when run).
Result<std::string> resolve_tool_bin_path(const std::string& written);

// Keys: available, bin_path, bin_version_args, func_type, installation, matches, name,
// profile, required_bin_version {max, min}, version, worker_file, worker_utils_file.
Json tool_function_to_json(const ToolFunction& tool);

// Records hold only value types, so a copy never shares storage with the original.
ToolFunction clone_tool_function(const ToolFunction& tool);

}  // namespace trevanquil
