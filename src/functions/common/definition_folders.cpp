/*
 * Drives the per-folder reading shared by the definition kinds. Each sub-folder is turned into a
 * function name, a parsed config and a worker path, and the caller's builder decides whether the
 * definition is accepted.
 */
#include "functions/common/definition_folders.h"

#include <sys/stat.h>

#include "lib/app_dirs.h"
#include "lib/paths.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

bool metadata_readable(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

void read_definition_folders(const std::string& kind_dir, std::string_view name_prefix, std::string_view log_target,
                             const DefinitionBuilder& build) {
  for (const auto& name : list_sub_dir_names(kind_dir)) {
    const std::string folder = kind_dir + "/" + name;
    const std::string worker_path = folder + "/worker.js";
    const std::string function_name = std::string(name_prefix) + name;
    auto config = read_json_file(folder + "/config.json");
    if (!config) {
      log_warn(log_target, "Failed to read config.json: {}", config.message());
      continue;
    }
    // stat succeeds for any existing entry, so a folder named worker.js also passes this check.
    if (!metadata_readable(worker_path)) {
      log_warn(log_target, "Worker file not found: {}", to_valid_utf8(worker_path));
      continue;
    }
    // The builder gets the worker path as valid UTF-8. Its error is only logged, so the walk goes
    // on to the next folder.
    if (auto built = build(function_name, *config, to_valid_utf8(worker_path)); !built) {
      log_warn(log_target, "Ignore function {}, {}", function_name, built.message());
    }
  }
}

}  // namespace trevanquil
