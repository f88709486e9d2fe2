// "os": facts about the operating system. The host name is not granted to the page.

#include "lib/app_dirs.h"
#include "platform/platform.h"
#include "shell/plugins/plugins.h"

namespace trevanquil {
namespace {

// The user's locale as a language tag ("en_US.UTF-8" -> "en-US"), from LC_ALL,
// LC_MESSAGES or LANG; null when none is set or it is "C" or "POSIX".
Json user_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = platform::env_var(name);
    if (!value || value->empty()) continue;
    std::string tag = value->substr(0, value->find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return Json();
    for (char& c : tag) {
      if (c == '_') c = '-';
    }
    return tag;
  }
  return Json();
}

}  // namespace

Plugin os_plugin() {
  Plugin plugin{"os", {}};
  const auto fixed = [](Json value) {
    return answer_now([value](ShellContext&, const Json&) -> Result<Json> { return value; });
  };
  plugin.commands["arch"] = fixed(current_architecture());
  plugin.commands["exe_extension"] = fixed("");
  plugin.commands["family"] = fixed("unix");
  plugin.commands["os_type"] = fixed("linux");
  plugin.commands["platform"] = fixed(current_platform());
  plugin.commands["locale"] = answer_now([](ShellContext&, const Json&) -> Result<Json> { return user_locale(); });
  plugin.commands["version"] = answer_now([](ShellContext&, const Json&) -> Result<Json> {
    auto version = platform::os_version();
    if (!version) return std::move(version).error();
    return Json(*version);
  });
  return plugin;
}

}  // namespace trevanquil
