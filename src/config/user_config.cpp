/*
 * Keeps user settings as JSON in files under the app data folder, at settings/<scope>/<name>.json.
 * Two process-wide configurations, each behind a Guarded lock, are created on first use and filled
 * from disk by load_user_configs. A missing file is created holding "{}". get reads members, set
 * merges members and saves, and set_all replaces all data and saves, with each save rewriting the
 * whole file as pretty JSON.
 */
#include "config/user_config.h"

#include <filesystem>
#include <system_error>

#include "lib/app_dirs.h"
#include "lib/create_dirs.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::config::structures";

std::string parent_of(const std::string& path) {
  // "a/b/c.json" gives "a/b". A path with no '/' or only a leading one, such as "/c.json", gives
  // an empty text, which callers treat as an error.
  const auto slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

void load_global(Guarded<UserConfig>& global, std::string_view global_name) {
  auto locked = global.lock();
  // A poisoned lock or a failed load is only logged, so startup goes on with the config left as it
  // was.
  if (locked.poisoned()) {
    log_error(LOG_TARGET, "Failed to lock {}: poisoned lock: another task failed inside", global_name);
    return;
  }
  if (auto loaded = load_config(*locked); !loaded) {
    log_error(LOG_TARGET, "Failed to load {}: {}", global_name, loaded.message());
  } else {
    log_info(LOG_TARGET, "{} loaded", global_name);
  }
}

}  // namespace

UserConfig new_user_config(std::string scope, std::string name) {
  return UserConfig{std::move(scope), std::move(name), Json::object()};
}

Result<std::string> config_file_path(const UserConfig& config) {
  auto app_data = get_app_data_dir();
  if (!app_data) return app_data;
  // For example, scope "user" and name "ui" give <app data>/settings/user/ui.json.
  return *app_data + "/settings/" + config.scope + "/" + config.name + ".json";
}

Status load_config(UserConfig& config) {
  auto path = config_file_path(config);
  if (!path) return std::move(path).error();
  std::error_code error;
  // If exists fails it sets error and returns false, so that case is handled like a missing file
  // and a new one is written.
  if (std::filesystem::exists(*path, error)) {
    auto text = read_file_utf8(*path);
    if (!text) return std::move(text).error();
    auto parsed = parse_json_text(*text);
    // A parse failure leaves the previous data in place.
    if (!parsed) return std::move(parsed).error();
    config.data = std::move(*parsed);
    return {};
  }
  const std::string parent = parent_of(*path);
  if (parent.empty()) return make_error("Invalid file path, can't get parent");
  if (auto created = create_dir_all(parent); !created) return created;
  // The new file holds "{}", matching the empty object kept in memory.
  if (auto written = write_file_replacing(*path, "{}"); !written) return written;
  config.data = Json::object();
  return {};
}

Status save_config(const UserConfig& config) {
  const std::string text = to_pretty_text(config.data);
  auto path = config_file_path(config);
  if (!path) return std::move(path).error();
  const std::string parent = parent_of(*path);
  if (parent.empty()) return make_error("Invalid file path");
  if (auto created = create_dir_all(parent); !created) return created;
  if (auto written = write_file_replacing(*path, text); !written) return written;
  log_info(LOG_TARGET, "Saved {} config to file: {}", config.name, *path);
  return {};
}

Result<Json> config_get(const UserConfig& config, const Json& args) {
  if (!args.is_array()) return make_error("Invalid args, require an array");
  Json answer = Json::object();
  for (const auto& key : args) {
    // Non-text keys are skipped, and missing members answer null. For example, ["a", 1, "b"] with
    // data {"a":1} answers {"a":1,"b":null}.
    if (!key.is_string()) continue;
    const auto& name = key.get_ref<const std::string&>();
    Json value = nullptr;
    // Data that is not an object answers null for every key.
    if (config.data.is_object()) {
      if (const auto found = config.data.find(name); found != config.data.end()) value = *found;
    }
    answer[name] = std::move(value);
  }
  return answer;
}

Result<Json> config_set(UserConfig& config, const Json& args) {
  if (!args.is_object()) return make_error("Invalid args, require an object");
  // An empty object changes nothing but still saves.
  if (!args.empty()) {
    // Null data becomes an object on the first member set.
    if (!config.data.is_object() && !config.data.is_null()) {
      return make_error("Invalid config data, require an object to set members");
    }
    for (const auto& [key, value] : args.items()) config.data[key] = value;
  }
  // If the save fails, the members already set stay changed in memory.
  if (auto saved = save_config(config); !saved) return std::move(saved).error();
  return args;
}

Result<Json> config_set_all(UserConfig& config, const Json& args) {
  // Any JSON value is accepted here, not only an object.
  config.data = args;
  if (auto saved = save_config(config); !saved) return std::move(saved).error();
  return Json{{"all", "ok"}};
}

Guarded<UserConfig>& USER_UI_CONFIG() {
  // Both configurations use scope "user", so their names alone decide their files. Each is built
  // on the first call of its function.
  static Guarded<UserConfig> config(new_user_config("user", "ui"));
  return config;
}

Guarded<UserConfig>& USER_ZELTH_CONFIG() {
  static Guarded<UserConfig> config(new_user_config("user", "file_function"));
  return config;
}

void load_user_configs() {
  // A failure in the first load does not stop the second.
  load_global(USER_UI_CONFIG(), "USER_UI_CONFIG");
  load_global(USER_ZELTH_CONFIG(), "USER_ZELTH_CONFIG");
}

}  // namespace trevanquil
