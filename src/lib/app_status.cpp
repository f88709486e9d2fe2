#include "lib/app_status.h"

#include "log/log.h"

namespace trevanquil {

Guarded<std::string>& APP_STATUS() {
  static Guarded<std::string> status(std::string("unknown"));
  return status;
}

std::string get_app_version() {
  auto locked = APP_STATUS().lock_retrying_poisoned();
  if (!locked) {
    log_warn("kestrix::utils::app", "Failed to acquire lock APP_STATUS");
    return "";
  }
  return **locked;
}

std::string app_version_tag() {
  const std::string version = get_app_version();
  const auto first = version.find('.');
  if (first == std::string::npos) return "v" + version;
  const auto second = version.find('.', first + 1);
  return "v" + version.substr(0, second);
}

void store_app_version(const std::string& version) {
  auto locked = APP_STATUS().lock();
  if (locked.poisoned()) {
    log_error(ROOT_LOG_TARGET, "Failed to lock APP_STATUS");
    return;
  }
  *locked = version;
  log_info(ROOT_LOG_TARGET, "App version: {}", version);
}

}  // namespace trevanquil
