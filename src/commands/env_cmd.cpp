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

// A folder name is handed out only when it is text as it stands.
CommandAnswer path_content(const Result<std::string>& path) {
  if (!path) return path.error();
  if (!is_valid_utf8(*path)) return make_error("path contains invalid UTF-8 characters");
  return content_result(*path);
}

}  // namespace

CommandAnswer env_platform(const Json&) { return content_result(current_platform()); }

CommandAnswer env_arch(const Json&) { return content_result(current_architecture()); }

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
