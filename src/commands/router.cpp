#include "commands/router.h"

#include <algorithm>

#include "commands/i18n_cmd.h"
#include "commands/template_cmd.h"
#include "commands/tools_cmd.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::router";

constexpr CommandEntry COMMAND_TABLE[] = {
    {"array.get", nullptr},
    {"dir.list", nullptr},
    {"env.app_data_dir", nullptr},
    {"env.arch", nullptr},
    {"env.home_dir", nullptr},
    {"env.is_debug", nullptr},
    {"env.platform", nullptr},
    {"file.binary.join", nullptr},
    {"file.binary.split", nullptr},
    {"file.copy", nullptr},
    {"file.count_files", nullptr},
    {"file.exif.get", nullptr},
    {"file.get_extension", nullptr},
    {"file.get_name", nullptr},
    {"file.image.png_optimize", nullptr},
    {"file.image.remove_background", nullptr},
    {"file.image_to_svg", nullptr},
    {"file.info.basic", nullptr},
    {"file.info.metadata", nullptr},
    {"file.read", nullptr},
    {"file.rename", nullptr},
    {"file.svg_to_png", nullptr},
    {"file.write", nullptr},
    {"files.clear", nullptr},
    {"font.list_system_fonts", nullptr},
    {"http.download_file", nullptr},
    {"i18n.load.languages", i18n_load_languages},
    {"i18n.load.translation", load_translation},
    {"image.svg_to_png", nullptr},
    {"path.absolute.with_home_dir", nullptr},
    {"path.delete", nullptr},
    {"path.exists", nullptr},
    {"path.join", nullptr},
    {"path.locate", nullptr},
    {"path.locate.app_data_dir", nullptr},
    {"path.make_unused_path", nullptr},
    {"path.new_temp_file_path", nullptr},
    {"path.parse_for_task", nullptr},
    {"path.read", nullptr},
    {"path.relative.with_home_dir", nullptr},
    {"path.rename", nullptr},
    {"path.split", nullptr},
    {"semver.compare", nullptr},
    {"template.get_template_content", load_template},
    {"template.list_templates", list_templates},
    {"text.datetime.split", nullptr},
    {"text.regex.extract", nullptr},
    {"text.regex.find_all", nullptr},
    {"text.regex.match", nullptr},
    {"text.replace", nullptr},
    {"text.replace_words", nullptr},
    {"text.split", nullptr},
    {"tool_data.get_all_tools", tool_data_get_all_tools},
    {"tool_data.get_bin_path", tool_data_get_bin_path},
    {"updater.download_app_windows_installer", nullptr},
    {"updater.update_functions", nullptr},
    {"updater.update_i18n", nullptr},
    {"url.open", nullptr},
    {"zip.unzip_file", nullptr},
};

constexpr bool table_is_sorted() {
  return std::is_sorted(std::begin(COMMAND_TABLE), std::end(COMMAND_TABLE),
                        [](const CommandEntry& a, const CommandEntry& b) { return a.name < b.name; });
}
static_assert(table_is_sorted(), "COMMAND_TABLE must stay in byte order");
static_assert(std::size(COMMAND_TABLE) == 59);

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

Error unknown_command(const std::string& command) { return make_error("Unknown command: " + command); }

// "shell." commands: the program is the name with every "shell." taken out.
CommandAnswer route_shell_command(const std::string& command, const Json& params) {
  (void)params;
  return unknown_command(command);
}

// "tool.exe." and "tool.model." commands: the whole name is the tool's name.
CommandAnswer route_tool_command(const std::string& command, const Json& params) {
  (void)params;
  return unknown_command(command);
}

}  // namespace

std::span<const CommandEntry> command_table() { return COMMAND_TABLE; }

CommandAnswer route(const std::string& command, const Json& params) {
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "route - command: {}, params: {}", command, debug_form(params));
  }
  if (starts_with(command, "shell.")) return route_shell_command(command, params);
  if (starts_with(command, "tool.exe.") || starts_with(command, "tool.model.")) {
    return route_tool_command(command, params);
  }
  const auto found = std::lower_bound(std::begin(COMMAND_TABLE), std::end(COMMAND_TABLE), command,
                                      [](const CommandEntry& entry, const std::string& name) { return entry.name < name; });
  if (found == std::end(COMMAND_TABLE) || found->name != command || !found->handler) return unknown_command(command);
  return found->handler(params);
}

}  // namespace trevanquil
