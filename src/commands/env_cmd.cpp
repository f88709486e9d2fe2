#include "commands/env_cmd.h"

#include "lib/app_dirs.h"
#include "lib/utf8.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

CommandResult content_result(Json content) {
  CommandResult result = ok_result();
  result.content = std::move(content);
  return result;
}

constexpr const char* build_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "x86";
#elif defined(__arm__)
  return "arm";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#else
  return "unknown";
#endif
}

// A folder name is handed out only when it is text as it stands.
CommandAnswer path_content(const Result<std::string>& path) {
  if (!path) return path.error();
  if (!is_valid_utf8(*path)) return make_error("path contains invalid UTF-8 characters");
  return content_result(*path);
}

}  // namespace

CommandAnswer env_platform(const Json&) { return content_result(current_platform()); }

CommandAnswer env_arch(const Json&) { return content_result(build_arch()); }

CommandAnswer env_is_debug(const Json&) {
#ifdef NDEBUG
  return content_result(false);
#else
  return content_result(true);
#endif
}

CommandAnswer env_app_data_dir(const Json&) { return path_content(get_app_data_dir()); }

CommandAnswer env_home_dir(const Json&) {
  auto home = platform::home_dir();
  if (!home) return make_error("Cannot get user's home directory");
  return path_content(home);
}

}  // namespace trevanquil
