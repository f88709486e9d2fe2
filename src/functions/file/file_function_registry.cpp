/*
 * Rebuilds the file-function registry from the functions/files folder. Every function is named
 * "file.<folder>", and all of them share one utils script path.
 */
#include "functions/file/file_function_registry.h"

#include <vector>

#include "functions/common/definition_folders.h"
#include "lib/app_dirs.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::functions::file_functions";

}  // namespace

Guarded<FileFunctionMap>& FILE_FUNCTIONS() {
  static Guarded<FileFunctionMap> registry;
  return registry;
}

Status load_file_functions() {
  auto files_dir = get_functions_subdir({"files"});
  if (!files_dir) return std::move(files_dir).error();
  auto functions_dir = get_functions_dir();
  if (!functions_dir) return std::move(functions_dir).error();
  // One path, functions/_utils/file.js, is given to every file function; whether it exists is not
  // checked here.
  const std::string utils_file = to_valid_utf8(*functions_dir + "/_utils/file.js");

  std::vector<FileFunction> loaded;
  // Definitions are gathered into a local vector first, so the registry lock is held only for the
  // swap-in and not during the disk reads.
  read_definition_folders(*files_dir, "file.", LOG_TARGET,
                          [&](const std::string& name, const Json& config, const std::string& worker_file) -> Status {
                            auto built = build_file_function(name, config, worker_file, utils_file);
                            if (!built) return std::move(built).error();
                            loaded.push_back(std::move(*built));
                            return {};
                          });

  {
    auto registry = FILE_FUNCTIONS().lock();
    if (registry.poisoned()) return make_error(POISONED_LOCK_MESSAGE);
    // Clearing first drops definitions whose folders have disappeared since the last load.
    registry->clear();
    for (const auto& function : loaded) registry->insert_or_assign(function.name, function);
  }
  log_info(LOG_TARGET, "Loaded {} file functions", loaded.size());
  return {};
}

}  // namespace trevanquil
