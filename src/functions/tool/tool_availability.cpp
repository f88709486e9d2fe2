// Deciding whether a registered tool can be used, and remembering a positive answer.

#include <sys/stat.h>

#include <atomic>

#include "functions/tool/tool_registry.h"
#include "lib/exec.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::functions::tool_availability";

std::atomic<long long> VERSION_PROBE_TIME_LIMIT_MS{DEFAULT_VERSION_PROBE_TIME_LIMIT.count()};

// The program must exit with 0 when given its version arguments; what it prints is not read.
bool version_probe_succeeds(const std::string& name, const std::string& bin_path, const std::vector<std::string>& args) {
  const std::chrono::milliseconds limit(VERSION_PROBE_TIME_LIMIT_MS.load());
  const auto outcome = exec_command_within(bin_path, args, limit);
  if (outcome.timed_out) {
    log_warn(LOG_TARGET, "Version probe of tool {} did not end within {} ms; it counts as not available", name,
             limit.count());
  }
  return outcome.output.ok();
}

bool path_exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Sets the flag on the entry that now holds the name, if any (a reload may have replaced it).
Status mark_available(const std::string& name) {
  auto registry = TOOL_FUNCTIONS().lock_retrying_poisoned();
  if (!registry) return make_error("Failed to acquire lock TOOL_FUNCTIONS");
  if (const auto found = (*registry)->find(name); found != (*registry)->end()) found->second.available = true;
  return {};
}

}  // namespace

void set_version_probe_time_limit(std::chrono::milliseconds limit) { VERSION_PROBE_TIME_LIMIT_MS = limit.count(); }

Result<bool> is_tool_available(const std::string& name) {
  log_debug(LOG_TARGET, "Checking tool available: {}", name);
  auto entry = find_tool_function(name);
  if (!entry) return std::move(entry).error();
  if (!*entry) {
    log_debug(LOG_TARGET, "Not found tool: {} in TOOL_FUNCTIONS", name);
    return false;
  }
  const ToolFunction& tool = **entry;
  if (tool.available) return true;
  auto bin_path = get_tool_bin_path(name);
  if (!bin_path) return false;

  if (tool.func_type == "tool.exe") {
    if (!version_probe_succeeds(name, *bin_path, tool.bin_version_args)) return false;
  } else if (tool.func_type == "tool.model") {
    if (!path_exists(*bin_path)) return false;
  } else {
    return make_error("Unknown tool type: " + tool.func_type);
  }
  if (auto marked = mark_available(name); !marked) return std::move(marked).error();
  return true;
}

}  // namespace trevanquil
