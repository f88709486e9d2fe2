#include "shell/setup_app.h"

#include "lib/app_status.h"
#include "shell/builtin_config.h"
#include "shell/plugins/plugins.h"

namespace trevanquil {

Status setup_app(PluginRegistry& plugins) {
  store_app_version(BUILTIN_CONFIG.package.version);
  auto updater = updater_plugin(updater_plugin_config());
  if (!updater) return std::move(updater).error();
  plugins.add(std::move(*updater));
  return {};
}

}  // namespace trevanquil
