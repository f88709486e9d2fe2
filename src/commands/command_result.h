#pragma once
// The record every routed command answers.

#include <string>
#include <vector>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct CommandResult {
  std::string status = "ok";  // "ok", "error" or "ignored"
  std::string message;
  std::vector<std::string> output_paths;
  Json content = nullptr;
};

using CommandAnswer = Result<CommandResult>;

inline CommandResult ok_result() { return CommandResult{}; }

// Status "ok", no message, no output paths, and the given content.
inline CommandResult ok_result(Json content) {
  CommandResult result;
  result.content = std::move(content);
  return result;
}

// Appends the path, made valid UTF-8, so the answer can always be written.
void add_output_path(CommandResult& result, const std::string& path);

// {"content":..,"message":..,"output_paths":[..],"status":..}
Json command_result_to_json(const CommandResult& result);

}  // namespace trevanquil
