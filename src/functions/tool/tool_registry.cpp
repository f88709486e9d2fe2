/*
 * Keeps the process-wide map of tool definitions by name behind a guarded lock. The loaders build
 * every entry from the definition folders first and only then take the lock to copy them in, so no
 * file is read while it is held. load_tools empties the map before loading executables and then
 * models. Readers take the lock in its retrying mode, copy out what they need and release it
 * before any logging or error building.
 */
#include "functions/tool/tool_registry.h"

#include <fmt/format.h>

#include <vector>

#include "functions/common/definition_folders.h"
#include "functions/common/poisoned_lock.h"
#include "lib/app_dirs.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::functions::tool_functions";

Error lock_failure() { return make_error("Failed to acquire lock TOOL_FUNCTIONS"); }

}  // namespace

Guarded<ToolFunctionMap>& TOOL_FUNCTIONS() {
  static Guarded<ToolFunctionMap> registry;
  return registry;
}

Status load_tool_functions(const std::string& folder, const std::string& kind) {
  log_debug(LOG_TARGET, "Loading {} tool functions", folder);
  auto kind_dir = get_functions_subdir({folder});
  if (!kind_dir) return std::move(kind_dir).error();
  auto functions_dir = get_functions_dir();
  if (!functions_dir) return std::move(functions_dir).error();
  // One helper script path, passed through to_valid_utf8, is shared by every tool of this load and
  // stored in each entry.
  const std::string utils_file = to_valid_utf8(*functions_dir + "/_utils/tool.js");

  std::vector<ToolFunction> loaded;
  // Each name gets the kind and a dot as prefix: kind "tool.exe" and folder "resize" give
  // "tool.exe.resize".
  read_definition_folders(*kind_dir, kind + ".", LOG_TARGET,
                          [&](const std::string& name, const Json& config, const std::string& worker_file) -> Status {
                            auto built = build_tool_function(name, config, worker_file, utils_file);
                            if (!built) return std::move(built).error();
                            loaded.push_back(std::move(*built));
                            return {};
                          });

  {
    auto registry = TOOL_FUNCTIONS().lock();
    // The loaders report a poisoned lock at once instead of retrying it as the readers below do.
    if (registry.poisoned()) return make_error(POISONED_LOCK_MESSAGE);
    // insert_or_assign lets a later load replace an entry of the same name, so the logged count
    // can exceed the number of new keys.
    for (const auto& tool : loaded) registry->insert_or_assign(tool.name, clone_tool_function(tool));
  }
  log_info(LOG_TARGET, "Loaded {} {} tool functions", loaded.size(), folder);
  return {};
}

Status load_tools() {
  {
    auto registry = TOOL_FUNCTIONS().lock();
    if (registry.poisoned()) return make_error(POISONED_LOCK_MESSAGE);
    // The map is cleared in its own lock scope, so a failed executables load leaves it empty and a
    // failed models load leaves only the executables.
    registry->clear();
  }
  if (auto executables = load_tool_functions("executables", "tool.exe"); !executables) return executables;
  return load_tool_functions("models", "tool.model");
}

Result<ToolFunctionMap> copy_tool_functions() {
  auto registry = TOOL_FUNCTIONS().lock_retrying_poisoned();
  if (!registry) return lock_failure();
  return ToolFunctionMap(**registry);
}

Result<std::optional<ToolFunction>> find_tool_function(const std::string& name) {
  auto registry = TOOL_FUNCTIONS().lock_retrying_poisoned();
  if (!registry) return lock_failure();
  const auto found = (*registry)->find(name);
  if (found == (*registry)->end()) return std::optional<ToolFunction>();
  return std::optional<ToolFunction>(clone_tool_function(found->second));
}

Result<std::string> get_tool_bin_path(const std::string& name) {
  std::optional<std::string> bin_path;
  {
    auto registry = TOOL_FUNCTIONS().lock_retrying_poisoned();
    if (!registry) return lock_failure();
    // Only the path string is copied out; the log and the error below run after the lock is
    // released.
    if (const auto found = (*registry)->find(name); found != (*registry)->end()) bin_path = found->second.bin_path;
  }
  if (bin_path) return *bin_path;
  const std::string message = fmt::format("Not found tool bin path for: {}", name);
  log_error(LOG_TARGET, "{}", message);
  return make_error(message);
}

}  // namespace trevanquil
