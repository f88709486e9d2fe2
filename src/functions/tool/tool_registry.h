#pragma once
// TOOL_FUNCTIONS: the process-wide registry of tool definitions (executables and models)
// by name, and the operations everybody else uses to read it.
//
// Lock rules: the loaders take the lock once and report a poisoned lock at once; every
// reader here retries a poisoned lock every 10 ms and fails after more than 200 ms with
// "Failed to acquire lock TOOL_FUNCTIONS". The lock is held only to copy entries in or
// out, or to set one `available` flag: no program runs and no file is read under it.
// All operations are safe to call from any thread.

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>

#include "functions/tool/tool_function.h"
#include "lib/guarded.h"
#include "lib/result.h"

namespace trevanquil {

using ToolFunctionMap = std::unordered_map<std::string, ToolFunction>;

// Created empty on first use.
Guarded<ToolFunctionMap>& TOOL_FUNCTIONS();

// Reads the definitions below functions/<folder>, named "<kind>.<folder name>", and
// inserts them (replacing entries of the same name). Logs "Loaded N <folder> tool functions".
Status load_tool_functions(const std::string& folder, const std::string& kind);

// Empties the registry, then loads "executables" as "tool.exe" and "models" as
// "tool.model". An error of the executables' load leaves the registry empty.
Status load_tools();

// A copy of the whole registry.
Result<ToolFunctionMap> copy_tool_functions();

// A copy of one entry; nullopt when the name is not registered.
Result<std::optional<ToolFunction>> find_tool_function(const std::string& name);

// The tool's bin_path. An unregistered name logs and fails with
// "Not found tool bin path for: <name>".
Result<std::string> get_tool_bin_path(const std::string& name);

// Whether the tool can be used. An unregistered name answers false (not an error). A
// tool found usable once stays so until the next load_tools. "tool.exe": its program
// runs with its version arguments (standard input from /dev/null) and must exit with 0
// within the probe time limit; its output is not read. "tool.model": its path must exist
// (a folder counts). Any other kind fails with "Unknown tool type: <type>".
Result<bool> is_tool_available(const std::string& name);

// How long a version probe may run before it is ended and the tool counts as not
// available (with a warning). Generous by default, since only a hung program reaches it.
inline constexpr std::chrono::milliseconds DEFAULT_VERSION_PROBE_TIME_LIMIT{60'000};
// For tests of the time limit; applies to probes started afterwards.
void set_version_probe_time_limit(std::chrono::milliseconds limit);

}  // namespace trevanquil
