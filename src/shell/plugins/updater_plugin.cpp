// "updater": checks the release server for a newer version and downloads its package,
// kept only when the signature verifies. It never installs: on Linux the new version is
// installed from its release page or with the package manager.

#include <memory>
#include <mutex>

#include "lib/app_dirs.h"
#include "shell/builtin_config.h"
#include "shell/plugins/plugins.h"
#include "shell/updater.h"

namespace trevanquil {
namespace {

constexpr const char* NO_INSTALL =
    "Updates are not installed on Linux: install the new version from its release page or with your package manager";

struct UpdaterState {
  UpdaterSettings settings;
  std::mutex mutex;
  std::optional<AvailableUpdate> found;  // by the latest check
};

}  // namespace

Result<Plugin> updater_plugin(const Json& config_entry) {
  auto settings = read_updater_settings(config_entry);
  if (!settings) return std::move(settings).error();
  auto state = std::make_shared<UpdaterState>();
  state->settings = std::move(*settings);

  Plugin plugin{"updater", {}};
  plugin.commands["check"] = answer_from_pool([state](const Json&) -> Result<Json> {
    auto update = check_for_update(state->settings, BUILTIN_CONFIG.package.version);
    if (!update) return std::move(update).error();
    std::lock_guard<std::mutex> hold(state->mutex);
    state->found = *update;
    return *update ? update_to_json(**update) : Json();
  });
  plugin.commands["download"] = answer_from_pool([state](const Json&) -> Result<Json> {
    std::optional<AvailableUpdate> update;
    {
      std::lock_guard<std::mutex> hold(state->mutex);
      update = state->found;
    }
    if (!update) return make_error("No update to download: no check has found a newer version");
    auto folder = get_downloads_dir();
    if (!folder) return std::move(folder).error();
    auto path = download_update(state->settings, *update, *folder);
    if (!path) return std::move(path).error();
    return Json(*path);
  });
  plugin.commands["install"] = unavailable(NO_INSTALL);
  plugin.commands["download_and_install"] = unavailable(NO_INSTALL);
  return plugin;
}

}  // namespace trevanquil
