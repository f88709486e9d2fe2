#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commands/router.h"

using namespace trevanquil;

namespace {

// Every fixed command name, and whether this build carries its handler. A name that is
// not wired yet is refused like an unknown one.
const std::map<std::string, bool> EXPECTED_COMMANDS = {
    {"array.get", true},
    {"dir.list", true},
    {"env.app_data_dir", true},
    {"env.arch", true},
    {"env.home_dir", true},
    {"env.is_debug", true},
    {"env.platform", true},
    {"file.binary.join", true},
    {"file.binary.split", true},
    {"file.copy", true},
    {"file.count_files", true},
    {"file.exif.get", true},
    {"file.get_extension", true},
    {"file.get_name", true},
    {"file.image.png_optimize", true},
    {"file.image.remove_background", true},
    {"file.image_to_svg", true},
    {"file.info.basic", true},
    {"file.info.metadata", true},
    {"file.read", true},
    {"file.rename", true},
    {"file.svg_to_png", true},
    {"file.write", true},
    {"files.clear", true},
    {"font.list_system_fonts", true},
    {"http.download_file", true},
    {"i18n.load.languages", true},
    {"i18n.load.translation", true},
    {"image.svg_to_png", true},
    {"path.absolute.with_home_dir", true},
    {"path.delete", true},
    {"path.exists", true},
    {"path.join", true},
    {"path.locate", true},
    {"path.locate.app_data_dir", true},
    {"path.make_unused_path", true},
    {"path.new_temp_file_path", true},
    {"path.parse_for_task", true},
    {"path.read", true},
    {"path.relative.with_home_dir", true},
    {"path.rename", true},
    {"path.split", true},
    {"semver.compare", true},
    {"template.get_template_content", true},
    {"template.list_templates", true},
    {"text.datetime.split", true},
    {"text.regex.extract", true},
    {"text.regex.find_all", true},
    {"text.regex.match", true},
    {"text.replace", true},
    {"text.replace_words", true},
    {"text.split", true},
    {"tool_data.get_all_tools", true},
    {"tool_data.get_bin_path", true},
    {"updater.download_app_windows_installer", true},
    {"updater.update_functions", true},
    {"updater.update_i18n", true},
    {"url.open", true},
    {"zip.unzip_file", true},
};

}  // namespace

TEST(RouterTable, HoldsExactlyTheFixedNamesWithTheirWiring) {
  std::map<std::string, bool> actual;
  for (const auto& entry : command_table()) actual[std::string(entry.name)] = entry.handler != nullptr;
  EXPECT_EQ(actual, EXPECTED_COMMANDS);
}

TEST(RouterTable, UnwiredNamesAreRefusedAsUnknown) {
  for (const auto& [name, wired] : EXPECTED_COMMANDS) {
    if (wired) continue;
    auto answer = route(name, Json::object());
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.message(), "Unknown command: " + name);
  }
}
