#pragma once
// The user's settings documents, mirrored to settings/<scope>/<name>.json below the
// application-data folder. The interface alone gives the keys their meaning.

#include <string>

#include "lib/guarded.h"
#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct UserConfig {
  std::string scope;
  std::string name;
  Json data = Json::object();
};

UserConfig new_user_config(std::string scope, std::string name);

Result<std::string> config_file_path(const UserConfig& config);

// Reads the file into `data` (any JSON value); a missing file is created holding "{}".
// On failure `data` is left as it was.
Status load_config(UserConfig& config);

// Writes `data` in pretty form through a temporary file renamed over the real one.
Status save_config(const UserConfig& config);

Result<Json> config_get(const UserConfig& config, const Json& args);
Result<Json> config_set(UserConfig& config, const Json& args);
Result<Json> config_set_all(UserConfig& config, const Json& args);

// The scope "ui" document (settings/user/ui.json).
Guarded<UserConfig>& USER_UI_CONFIG();
// The scope "file_function" document (settings/user/file_function.json).
Guarded<UserConfig>& USER_ZELTH_CONFIG();

// Start-up load of both documents; logs and never fails.
void load_user_configs();

}  // namespace trevanquil
