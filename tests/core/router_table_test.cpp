/*
 * Pins the router's command table to a fixed set of names and checks that route() matches names
 * only exactly. The first test compares the table with EXPECTED_COMMANDS and requires a handler on
 * every entry; the second sends near-miss names and expects each to be refused with the same
 * "Unknown command" message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/router.h"

using namespace trevanquil;

namespace {

// Every fixed command name.
const std::set<std::string> EXPECTED_COMMANDS = {
    "array.get",
    "dir.list",
    "env.app_data_dir",
    "env.arch",
    "env.home_dir",
    "env.is_debug",
    "env.platform",
    "file.binary.join",
    "file.binary.split",
    "file.copy",
    "file.count_files",
    "file.exif.get",
    "file.get_extension",
    "file.get_name",
    "file.image.png_optimize",
    "file.image.remove_background",
    "file.image_to_svg",
    "file.info.basic",
    "file.info.metadata",
    "file.read",
    "file.rename",
    "file.svg_to_png",
    "file.write",
    "files.clear",
    "font.list_system_fonts",
    "http.download_file",
    "i18n.load.languages",
    "i18n.load.translation",
    "image.svg_to_png",
    "path.absolute.with_home_dir",
    "path.delete",
    "path.exists",
    "path.join",
    "path.locate",
    "path.locate.app_data_dir",
    "path.make_unused_path",
    "path.new_temp_file_path",
    "path.parse_for_task",
    "path.read",
    "path.relative.with_home_dir",
    "path.rename",
    "path.split",
    "semver.compare",
    "template.get_template_content",
    "template.list_templates",
    "text.datetime.split",
    "text.regex.extract",
    "text.regex.find_all",
    "text.regex.match",
    "text.replace",
    "text.replace_words",
    "text.split",
    "tool_data.get_all_tools",
    "tool_data.get_bin_path",
    "updater.download_app_windows_installer",
    "updater.update_functions",
    "updater.update_i18n",
    "url.open",
    "zip.unzip_file",
};

}  // namespace

TEST(RouterTable, HoldsExactlyTheFixedNames) {
  std::set<std::string> actual;
  // Names go into a set, so the check ignores table order and how often a name appears.
  for (const auto& entry : command_table()) {
    actual.emplace(entry.name);
    // The name is streamed so a failure shows which entry has no handler.
    EXPECT_NE(entry.handler, nullptr) << entry.name;
  }
  EXPECT_EQ(actual, EXPECTED_COMMANDS);
}

// Lookup is by the whole name: a prefix, an extension or another case of a fixed name is unknown.
TEST(RouterTable, NamesNearAFixedOneAreRefusedAsUnknown) {
  for (const std::string name : {"", "file", "file.rea", "file.readx", "file.read.", "File.read", "path.locate.app",
                                 "zip.unzip_file ", "array", "url.open.x"}) {
    // The message must echo the name exactly as sent, including the empty name and the one with a
    // trailing space.
    auto answer = route(name, Json::object());
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.message(), "Unknown command: " + name);
  }
}
