// "app": the application's name and version from the package record, and the version of
// the web view framework.

#include "shell/builtin_config.h"
#include "shell/framework_info.h"
#include "shell/plugins/plugins.h"

namespace trevanquil {

Plugin app_plugin() {
  Plugin plugin{"app", {}};
  plugin.commands["name"] =
      answer_now([](ShellContext&, const Json&) -> Result<Json> { return Json(BUILTIN_CONFIG.package.name); });
  plugin.commands["version"] =
      answer_now([](ShellContext&, const Json&) -> Result<Json> { return Json(BUILTIN_CONFIG.package.version); });
  plugin.commands["framework_version"] =
      answer_now([](ShellContext&, const Json&) -> Result<Json> { return Json(framework_version()); });
  return plugin;
}

}  // namespace trevanquil
