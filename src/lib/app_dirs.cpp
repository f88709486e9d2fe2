#include "lib/app_dirs.h"

#include <sys/stat.h>

#include "lib/app_status.h"
#include "lib/file_io.h"
#include "lib/path_status.h"
#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::utils::dirs";
constexpr const char* PRODUCT_FOLDER = "Trevanquil";

Result<std::string> versioned_dir(const char* kind) {
  auto app_data = get_app_data_dir();
  if (!app_data) return app_data;
  return *app_data + "/" + kind + "/" + app_version_tag();
}

// The versioned folder when its metadata can be read (a plain file counts too),
// else resources/<kind> beside the executable.
Result<std::string> versioned_or_resources(const char* kind) {
  auto versioned = versioned_dir(kind);
  if (!versioned) return versioned;
  if (metadata_readable(*versioned)) return versioned;
  auto resources = get_resources_dir();
  if (!resources) return resources;
  return *resources + "/" + kind;
}

}  // namespace

Result<std::string> get_app_data_dir() {
  auto base = platform::user_data_dir();
  if (!base) return make_error("Cannot get user's data directory");
  return *base + "/" + PRODUCT_FOLDER;
}

Result<std::string> get_downloads_dir() {
  auto app_data = get_app_data_dir();
  if (!app_data) return app_data;
  return *app_data + "/downloads";
}

Result<std::string> get_versioned_i18n_dir() { return versioned_dir("i18n"); }
Result<std::string> get_i18n_dir() { return versioned_or_resources("i18n"); }
Result<std::string> get_versioned_functions_dir() { return versioned_dir("functions"); }
Result<std::string> get_functions_dir() { return versioned_or_resources("functions"); }
Result<std::string> get_templates_dir() { return versioned_or_resources("templates"); }

Result<std::string> get_functions_subdir(const std::vector<std::string>& parts) {
  auto dir = get_functions_dir();
  if (!dir) return dir;
  std::string path = *dir;
  for (const auto& part : parts) path += "/" + part;
  return path;
}

Result<std::string> get_exe_dir() {
  auto exe = platform::current_exe_path();
  if (!exe) {
    log_error(LOG_TARGET, "Failed to get current exe path: {}", exe.message());
    return make_error("Failed to get current exe path");
  }
  const auto slash = exe->rfind('/');
  if (slash == std::string::npos) {
    log_error(LOG_TARGET, "Failed to get current exe parent directory");
    return make_error("Failed to get current exe parent directory");
  }
  return slash == 0 ? std::string("/") : exe->substr(0, slash);
}

Result<std::string> get_resources_dir() {
  auto exe_dir = get_exe_dir();
  if (!exe_dir) return exe_dir;
  return *exe_dir + "/resources";
}

const char* current_platform() { return "linux"; }

const char* current_architecture() {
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

Result<Json> read_json_file(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return std::move(bytes).error();
  return parse_json_text(*bytes);
}

}  // namespace trevanquil
