#pragma once
// One file-function definition: a folder below functions/files with config.json and
// worker.js, offered to the user for selections it matches.

#include <string>

#include "functions/common/function_records.h"
#include "lib/result.h"

namespace trevanquil {

struct FileFunction {
  std::string name;       // "file." and the folder name; the registry key
  std::string func_type;  // always "file"
  FunctionProfile profile;
  FunctionMatches matches;
  Json variables;  // the form fields, kept as written (null when absent)
  std::string worker_file;
  std::string worker_utils_file;
};

// Accepts or refuses one definition. Checks, in this order: "type" is exactly "file",
// then the shared checks of read_definition_basics. The error says why it is refused.
Result<FileFunction> build_file_function(const std::string& name, const Json& config, const std::string& worker_file,
                                         const std::string& worker_utils_file);

// All seven keys: func_type, matches, name, profile, variables, worker_file, worker_utils_file.
Json file_function_to_json(const FileFunction& function);

}  // namespace trevanquil
