#pragma once
// Where the program's files lie. Every answer is computed afresh; nothing is created here.
// The versioned data folders (<kind>/v<major>.<minor> below the application-data folder)
// fall back to resources/<kind> beside the executable when they are missing.

#include <string>
#include <vector>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// <user data folder>/Trevanquil; fails with "Cannot get user's data directory".
Result<std::string> get_app_data_dir();
Result<std::string> get_downloads_dir();

Result<std::string> get_versioned_i18n_dir();
Result<std::string> get_i18n_dir();
Result<std::string> get_versioned_functions_dir();
Result<std::string> get_functions_dir();
Result<std::string> get_functions_subdir(const std::vector<std::string>& parts);
Result<std::string> get_templates_dir();

// The executable's folder; fails with "Failed to get current exe path" (logged).
Result<std::string> get_exe_dir();
Result<std::string> get_resources_dir();

// "linux" on this system; definitions and tool paths are matched against it.
const char* current_platform();

// The processor architecture this build is for: "x86_64", "aarch64", ...
const char* current_architecture();

// The file parsed as exactly one JSON value; the I/O error or the reader's error.
Result<Json> read_json_file(const std::string& path);

}  // namespace trevanquil
