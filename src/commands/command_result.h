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
  // When not empty, the content already written as compact JSON text (large answers are
  // written straight into one buffer); `content` is then unused.
  std::string content_text;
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

// Status "ok" with content already written as compact JSON text.
inline CommandResult ok_text_result(std::string content_text) {
  CommandResult result;
  result.content_text = std::move(content_text);
  return result;
}

// The content as a JSON value, whichever form it is held in.
Json command_content(const CommandResult& result);

// {"content":..,"message":..,"output_paths":[..],"status":..}
Json command_result_to_json(const CommandResult& result);

// The same record as compact text; written content goes in without being read again
// (and, taken from a result passed by move, without being copied). Fails only when the
// answer would exceed the answer size limit.
Result<std::string> command_result_to_text(CommandResult result);

}  // namespace trevanquil
