// "resources": closing what the page holds by resource id (the image plug-in's images).

#include "app/invoke_args.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {

Plugin resources_plugin() {
  Plugin plugin{"resources", {}};
  plugin.commands["close"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto rid = integer_arg(args, "rid", "close");
    if (!rid) return std::move(rid).error();
    if (auto closed = shell.images.close(*rid); !closed) return std::move(closed).error();
    return Json();
  });
  return plugin;
}

}  // namespace trevanquil
