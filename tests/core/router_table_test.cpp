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
    {"dir.list", false},
    {"env.app_data_dir", true},
    {"env.arch", true},
    {"env.home_dir", true},
    {"env.is_debug", true},
    {"env.platform", true},
    {"file.binary.join", false},
    {"file.binary.split", false},
    {"file.copy", false},
    {"file.count_files", false},
    {"file.exif.get", false},
    {"file.get_extension", false},
    {"file.get_name", false},
    {"file.image.png_optimize", false},
    {"file.image.remove_background", true},
    {"file.image_to_svg", false},
    {"file.info.basic", false},
    {"file.info.metadata", false},
    {"file.read", false},
    {"file.rename", false},
    {"file.svg_to_png", false},
    {"file.write", false},
    {"files.clear", false},
    {"font.list_system_fonts", false},
    {"http.download_file", false},
    {"i18n.load.languages", true},
    {"i18n.load.translation", true},
    {"image.svg_to_png", false},
    {"path.absolute.with_home_dir", false},
    {"path.delete", false},
    {"path.exists", false},
    {"path.join", false},
    {"path.locate", false},
    {"path.locate.app_data_dir", false},
    {"path.make_unused_path", false},
    {"path.new_temp_file_path", false},
    {"path.parse_for_task", false},
    {"path.read", false},
    {"path.relative.with_home_dir", false},
    {"path.rename", false},
    {"path.split", false},
    {"semver.compare", true},
    {"template.get_template_content", true},
    {"template.list_templates", true},
    {"text.datetime.split", false},
    {"text.regex.extract", false},
    {"text.regex.find_all", false},
    {"text.regex.match", false},
    {"text.replace", false},
    {"text.replace_words", false},
    {"text.split", false},
    {"tool_data.get_all_tools", true},
    {"tool_data.get_bin_path", true},
    {"updater.download_app_windows_installer", false},
    {"updater.update_functions", false},
    {"updater.update_i18n", false},
    {"url.open", true},
    {"zip.unzip_file", false},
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
