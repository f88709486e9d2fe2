#pragma once
// Walking the definition folders of one kind (functions/files, functions/executables,
// functions/models): each sub-folder holds config.json and worker.js.

#include <functional>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// Builds one definition from its parsed config; an error refuses it.
using DefinitionBuilder =
    std::function<Status(const std::string& function_name, const Json& config, const std::string& worker_file)>;

// For each sub-folder of `kind_dir` in listing order (sub-folders whose names are not
// UTF-8 are left out): reads <folder>/config.json and checks that <folder>/worker.js exists
// (links followed, a folder counts), then calls `build` with "<name_prefix><folder name>",
// the config and the worker path as text. A definition that fails costs only itself and
// one warning under `log_target`: "Failed to read config.json: ..", "Worker file not
// found: .." or "Ignore function <name>, <error>".
void read_definition_folders(const std::string& kind_dir, std::string_view name_prefix, std::string_view log_target,
                             const DefinitionBuilder& build);

}  // namespace trevanquil
