/*
 * Sends a command name to its handler. The "shell." prefix and the "tool.exe." and "tool.model."
 * prefixes are tested first; then the name is binary-searched in one constexpr table, which
 * compile-time checks keep sorted and at a fixed size. Shell commands run the stripped name as a
 * program, while tool commands first confirm availability and then resolve a binary path. The
 * table is also exposed read-only through command_table.
 */
#include "commands/router.h"

#include <fmt/format.h>

#include <algorithm>

#include "commands/array_cmd.h"
#include "commands/background_removal_cmd.h"
#include "commands/env_cmd.h"
#include "commands/exif_cmd.h"
#include "commands/file_cmd.h"
#include "commands/font_cmd.h"
#include "commands/http_cmd.h"
#include "commands/i18n_cmd.h"
#include "commands/image_cmd.h"
#include "commands/image_trace_cmd.h"
#include "commands/path_cmd.h"
#include "commands/png_optimize_cmd.h"
#include "commands/semver_cmd.h"
#include "commands/shell_cmd.h"
#include "commands/template_cmd.h"
#include "commands/text_cmd.h"
#include "commands/tools_cmd.h"
#include "commands/updater_cmd.h"
#include "commands/zip_cmd.h"
#include "functions/tool/tool_registry.h"
#include "lib/replace_all.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::router";

// Entries compare by std::string_view's operator<, which is byte order: "path.locate" sorts before
// "path.locate.app_data_dir", and "file.image.png_optimize" before "file.image_to_svg", since '.'
// is below '_'. Two names may share one handler, as "file.rename" and "path.rename" do.
constexpr CommandEntry COMMAND_TABLE[] = {
    {"array.get", array_get},
    {"dir.list", dir_list},
    {"env.app_data_dir", env_app_data_dir},
    {"env.arch", env_arch},
    {"env.home_dir", env_home_dir},
    {"env.is_debug", env_is_debug},
    {"env.platform", env_platform},
    {"file.binary.join", file_binary_join},
    {"file.binary.split", file_binary_split},
    {"file.copy", file_copy},
    {"file.count_files", file_count_files},
    {"file.exif.get", file_exif_get},
    {"file.get_extension", file_get_extension},
    {"file.get_name", file_get_name},
    {"file.image.png_optimize", file_image_png_optimize},
    {"file.image.remove_background", file_image_remove_background},
    {"file.image_to_svg", file_image_to_svg},
    {"file.info.basic", file_info_basic},
    {"file.info.metadata", file_info_metadata},
    {"file.read", file_read},
    {"file.rename", file_rename},
    {"file.svg_to_png", file_svg_to_png},
    {"file.write", file_write},
    {"files.clear", files_clear},
    {"font.list_system_fonts", font_list_system_fonts},
    {"http.download_file", http_download_file},
    {"i18n.load.languages", i18n_load_languages},
    {"i18n.load.translation", load_translation},
    {"image.svg_to_png", image_svg_to_png},
    {"path.absolute.with_home_dir", path_absolute_with_home_dir},
    {"path.delete", path_delete},
    {"path.exists", path_exists},
    {"path.join", path_join},
    {"path.locate", path_locate},
    {"path.locate.app_data_dir", path_locate_app_data_dir},
    {"path.make_unused_path", path_make_unused_path},
    {"path.new_temp_file_path", path_new_temp_file_path},
    {"path.parse_for_task", path_parse_for_task},
    {"path.read", path_read},
    {"path.relative.with_home_dir", path_relative_with_home_dir},
    {"path.rename", file_rename},
    {"path.split", path_split},
    {"semver.compare", semver_compare},
    {"template.get_template_content", load_template},
    {"template.list_templates", list_templates},
    {"text.datetime.split", text_datetime_split},
    {"text.regex.extract", text_regex_extract},
    {"text.regex.find_all", text_regex_find_all},
    {"text.regex.match", text_regex_match},
    {"text.replace", text_replace},
    {"text.replace_words", text_replace_words},
    {"text.split", text_split},
    {"tool_data.get_all_tools", tool_data_get_all_tools},
    {"tool_data.get_bin_path", tool_data_get_bin_path},
    {"updater.download_app_windows_installer", download_app_windows_installer},
    {"updater.update_functions", update_functions},
    {"updater.update_i18n", update_i18n},
    {"url.open", url_open},
    {"zip.unzip_file", zip_unzip_file},
};

// Uses the same less-than as the lookup. Because it is strict, duplicate names also pass this
// check, and lower_bound would then find the first of them.
constexpr bool table_is_sorted() {
  return std::is_sorted(std::begin(COMMAND_TABLE), std::end(COMMAND_TABLE),
                        [](const CommandEntry& a, const CommandEntry& b) { return a.name < b.name; });
}
static_assert(table_is_sorted(), "COMMAND_TABLE must stay in byte order");
// Pins the entry count, so adding or removing a command must also change this number.
static_assert(std::size(COMMAND_TABLE) == 59);

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

Error unknown_command(const std::string& command) { return make_error("Unknown command: " + command); }

// "shell." commands: the program is the name with every "shell." taken out.
CommandAnswer route_shell_command(const std::string& command, const Json& params) {
  // For example, "shell.git" runs the program "git" with the params' arguments.
  return run_shell_command(replace_all(command, "shell.", ""), params);
}

// "tool.exe." and "tool.model." commands: the whole name is the tool's name.
// It must be available (a program that answers its version probe, or a model file that
// exists); then the program runs with the params' arguments, or the model tool answers.
CommandAnswer route_tool_command(const std::string& command, const Json& params) {
  // There are two kinds of failure: an error from the probe itself passes through, while an
  // unavailable tool is logged and answered with a message asking to install it.
  auto available = is_tool_available(command);
  if (!available) return std::move(available).error();
  if (!*available) {
    log_error(LOG_TARGET, "Tool `{}` not available.", command);
    return make_error(fmt::format("Tool `{}` not available, please install it first.", command));
  }
  auto bin_path = get_tool_bin_path(command);
  if (!bin_path) return std::move(bin_path).error();
  // Only "tool.exe." names run the resolved binary as a shell program; every other name reaching
  // here, which means the "tool.model." ones, goes to the model tool.
  if (starts_with(command, "tool.exe.")) return run_shell_command(*bin_path, params);
  return tool_model_invoke(*bin_path, params);
}

}  // namespace

// The span views the static table directly, so it stays valid for the whole run of the program.
std::span<const CommandEntry> command_table() { return COMMAND_TABLE; }

CommandAnswer route(const std::string& command, const Json& params) {
  // The params are turned into debug text only when debug logging is enabled for this target.
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "route - command: {}, params: {}", command, debug_form(params));
  }
  // Prefixes are tested before the table, so a table name starting with one of these prefixes
  // would never be reached.
  if (starts_with(command, "shell.")) return route_shell_command(command, params);
  if (starts_with(command, "tool.exe.") || starts_with(command, "tool.model.")) {
    return route_tool_command(command, params);
  }
  // lower_bound gives the first entry not less than the name, and it counts only if the names are
  // equal; for example, "path.loc" lands on "path.locate" and is answered as unknown.
  const auto found = std::lower_bound(std::begin(COMMAND_TABLE), std::end(COMMAND_TABLE), command,
                                      [](const CommandEntry& entry, const std::string& name) { return entry.name < name; });
  if (found == std::end(COMMAND_TABLE) || found->name != command) return unknown_command(command);
  return found->handler(params);
}

}  // namespace trevanquil
