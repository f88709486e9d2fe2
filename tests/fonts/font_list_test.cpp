/*
 * Tests the font.list_system_fonts command, mostly through route in this process, against fonts
 * that font_builder writes into temporary folders. FontFolders writes a fontconfig file naming
 * only the given folders. While it lives, it points FONTCONFIG_FILE and HOME at its own root and
 * XDG_DATA_DIRS at a folder that does not exist. The tests cover the extension filter, which name
 * records fill each name field, sort order, and the skipping of bad files, links, and missing or
 * unreadable folders. The last tests run the invoke program, once as an unprivileged user and once
 * against the machine's real fonts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "commands/router.h"
#include "font_builder.h"
#include "log/log.h"
#include "support/test_programs.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// A fontconfig configuration naming only the test's folders, and a home of its own.
class FontFolders {
 public:
  // Members are built in declaration order, so root_ exists before config_path_ is derived from it
  // and before the ScopedEnv members take that path. They are destroyed in reverse order, so the
  // environment objects go before the temporary folder.
  explicit FontFolders(const std::vector<std::string>& dirs)
      : config_path_(root_ / "fonts.conf"),
        config_env_("FONTCONFIG_FILE", config_path_.c_str()),
        home_env_("HOME", root_.path().c_str()),
        data_dirs_env_("XDG_DATA_DIRS", (root_ / "no-such-data").c_str()) {
    std::string config = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    // Folders are written into the configuration whether they exist or not, and the tests create
    // them afterwards. The missing-folder test depends on this.
    for (const auto& dir : dirs) config += "<dir>" + root_ / dir + "</dir>\n";
    // The cachedir inside the root keeps fontconfig's cache files within the temporary tree.
    config += "<cachedir>" + root_ / "cache" + "</cachedir>\n</fontconfig>\n";
    write_file(config_path_, config);
  }
  std::string operator/(const std::string& name) const { return root_ / name; }
  const std::string& home() const { return root_.path(); }

 private:
  TempDir root_;
  TempAppData app_data_;
  std::string config_path_;
  ScopedEnv config_env_;
  ScopedEnv home_env_;
  ScopedEnv data_dirs_env_;
};

void make_dir(const std::string& path) { std::filesystem::create_directories(path); }

// Collects one string field from each listed font, in answer order, and throws if the field is not
// a string.
std::vector<std::string> listed(const Json& content, const char* key) {
  std::vector<std::string> out;
  for (const auto& font : content["fonts"]) out.push_back(font[key].get<std::string>());
  return out;
}

// A failed call is recorded as a non-fatal failure and gives back an empty Json instead of
// content.
Json list_fonts(const Json& params) {
  auto answer = route("font.list_system_fonts", params);
  EXPECT_TRUE(answer.ok()) << answer.message();
  return answer.ok() ? answer->content : Json();
}

TEST(FontList, ExtensionsFilterCaseSensitivelyAndEntriesCarryTheirNames) {
  FontFolders folders({"fonts"});
  make_dir(folders / "fonts");
  write_file(folders / "fonts/a.ttf", named_font("Alpha Regular", "Alpha"));
  write_file(folders / "fonts/b.TTF", named_font("Beta"));
  write_file(folders / "fonts/c.otf", named_font("Gamma"));
  // Matching is case-sensitive, so only a.ttf is listed and b.TTF is not. Each names entry carries
  // the ids and the decoded text but no platform id.
  const Json content = list_fonts({{"exts", {"ttf"}}});
  ASSERT_EQ(content["fonts"].size(), 1u);
  const Json& font = content["fonts"][0];
  EXPECT_EQ(font["path"], folders / "fonts/a.ttf");
  EXPECT_EQ(font["ext"], "ttf");
  EXPECT_EQ(font["full_name"], "Alpha Regular");
  EXPECT_EQ(font["family_name"], "Alpha");
  EXPECT_EQ(font["local_name"], "");
  EXPECT_EQ(font["names"], Json::parse(R"([
      {"encoding_id":1,"language_id":1033,"name":"Alpha","name_id":1},
      {"encoding_id":1,"language_id":1033,"name":"Alpha Regular","name_id":4}])"));
  // home_dir reports the HOME that FontFolders set.
  EXPECT_EQ(content["home_dir"], folders.home());
}

TEST(FontList, NameChoiceFollowsTheLastQualifyingRecord) {
  FontFolders folders({"fonts"});
  make_dir(folders / "fonts");
  write_file(folders / "fonts/f.ttf", sfnt_font({
                                          {3, 1, 1033, 4, utf16be(u"Early")},
                                          {1, 0, 1033, 1, "mac family"},
                                          {0, 3, 1033, 4, utf16be(u"Later")},
                                          {3, 1, 2052, 1, utf16be(u"本地")},
                                          {3, 1, 1033, 1, utf16be(u"\xD800")},
                                      }));
  // "Later" from the later full-name record replaces "Early". The record with language 2052 fills
  // local_name. family_name is empty, and so is the name of the second record.
  const Json content = list_fonts(Json::object());
  ASSERT_EQ(content["fonts"].size(), 1u);
  EXPECT_EQ(content["fonts"][0]["full_name"], "Later");
  EXPECT_EQ(content["fonts"][0]["family_name"], "");
  EXPECT_EQ(content["fonts"][0]["local_name"], "本地");
  EXPECT_EQ(content["fonts"][0]["names"][1]["name"], "");
}

TEST(FontList, SortsByFullNameStablyAndSkipsWhatDoesNotParse) {
  FontFolders folders({"fonts"});
  make_dir(folders / "fonts/sub/deeper");
  write_file(folders / "fonts/z.ttf", named_font("Zeta"));
  write_file(folders / "fonts/sub/deeper/a.otf", named_font("Alpha"));
  write_file(folders / "fonts/readme.txt", "not a font");
  write_file(folders / "fonts/n1.ttf", sfnt_font({}));
  write_file(folders / "fonts/n2.ttf", sfnt_font({}, false));
  LogCapture log;
  // An empty exts array lists files of every extension. n1.ttf (a naming table without records)
  // and n2.ttf (no tables at all) still parse, with empty names. readme.txt fails to parse, is
  // left out and is logged.
  const Json content = list_fonts({{"exts", Json::array()}});
  const auto names = listed(content, "full_name");
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "");
  EXPECT_EQ(names[1], "");
  EXPECT_EQ(names[2], "Alpha");
  EXPECT_EQ(names[3], "Zeta");
  // The two nameless fonts keep the order the folder listing gave them.
  const auto paths = listed(content, "path");
  std::vector<std::string> nameless;
  for (const auto& path : paths) {
    if (path.ends_with("/n1.ttf") || path.ends_with("/n2.ttf")) nameless.push_back(path);
  }
  // nameless keeps the order of paths, so this checks that the two nameless fonts fill the first
  // two places.
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 2), nameless);
  // Fonts in nested folders are found and sorted among the others by full name.
  EXPECT_EQ(paths[2], folders / "fonts/sub/deeper/a.otf");
  const auto lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "ERROR Unable to parse font file: unknown font format (tag 0x6e6f7420)"),
            1);
}

TEST(FontList, WalksEndOnLinkCyclesAndListEachFileOnce) {
  FontFolders folders({"fonts", "fonts/inner", "other"});
  make_dir(folders / "fonts/inner");
  make_dir(folders / "other");
  write_file(folders / "fonts/inner/one.ttf", named_font("One"));
  std::filesystem::create_directory_symlink(folders / "fonts", folders / "fonts/inner/loop");
  std::filesystem::create_symlink(folders / "fonts/inner/one.ttf", folders / "other/link.ttf");
  std::filesystem::create_hard_link(folders / "fonts/inner/one.ttf", folders / "other/hard.ttf");
  std::filesystem::create_symlink(folders / "nowhere.ttf", folders / "other/dangling.ttf");
  const Json content = list_fonts(Json::object());
  // The loop, the second configured folder, the symbolic link, the hard link and the dangling link
  // all collapse to one entry. Because the hard link has its own path, repeats are recognised by
  // the file itself rather than by its path.
  EXPECT_EQ(listed(content, "path"), std::vector<std::string>{folders / "fonts/inner/one.ttf"});
}

TEST(FontList, MissingFoldersAreSkippedAndNoneAtAllIsAnError) {
  {
    FontFolders folders({"gone", "fonts"});
    make_dir(folders / "fonts");
    write_file(folders / "fonts/a.ttf", named_font("A"));
    // A configured folder that is missing is skipped as long as another one exists.
    EXPECT_EQ(listed(list_fonts(Json::object()), "full_name"), std::vector<std::string>{"A"});
  }
  {
    FontFolders folders({"gone"});
    // exts is a string here, yet the folder error is the one answered, so folders are checked
    // before exts.
    auto answer = route("font.list_system_fonts", {{"exts", "ttf"}});
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.message(), "Cannot get user's font directory");
  }
}

TEST(FontList, ExtsMustBeAnArray) {
  FontFolders folders({"fonts"});
  make_dir(folders / "fonts");
  auto answer = route("font.list_system_fonts", {{"exts", "ttf"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "exts must be an array");
  // Elements that are not texts count as the empty extension.
  write_file(folders / "fonts/noext", named_font("Bare"));
  write_file(folders / "fonts/x.ttf", named_font("X"));
  // The non-text element 1 acts as the empty extension, so only "noext" is listed and x.ttf is
  // not.
  EXPECT_EQ(listed(list_fonts({{"exts", {1}}}), "full_name"), std::vector<std::string>{"Bare"});
}

TEST(FontList, UnreadableFilesAndFoldersAreSkippedAndLogged) {
  FontFolders folders({"fonts"});
  make_dir(folders / "fonts/locked");
  write_file(folders / "fonts/locked/hidden.ttf", named_font("Hidden"));
  write_file(folders / "fonts/closed.ttf", named_font("Closed"));
  write_file(folders / "fonts/open.ttf", named_font("Open"));
  // Mode 0 leaves the file unreadable and the folder unreadable and unsearchable.
  chmod((folders / "fonts/closed.ttf").c_str(), 0);
  chmod((folders / "fonts/locked").c_str(), 0);
  const std::string open_failure =
      "ERROR Unable to open font file: Permission denied (os error 13)";
  const std::string folder_skipped =
      "Skipping unreadable font folder " + folders / "fonts/locked" + ": Permission denied (os error 13)";
  // Permission bits only stop a user other than root, so this branch checks the logs in-process.
  if (geteuid() != 0) {
    LogCapture log;
    EXPECT_EQ(listed(list_fonts(Json::object()), "full_name"), std::vector<std::string>{"Open"});
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), open_failure), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WARN " + folder_skipped), lines.end());
    return;
  }
  // Permissions do not stop root: the harness runs as an unprivileged user instead.
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv to drop root";
  // The home, the fonts folder and a world-writable data folder are opened up, so the process run
  // under other ids can read the configuration and write its data.
  chmod(folders.home().c_str(), 0755);
  chmod((folders / "fonts").c_str(), 0755);
  make_dir(folders / "data");
  chmod((folders / "data").c_str(), 0777);
  // setpriv runs the invoke program with other user and group ids and no supplementary groups.
  // XDG_DATA_HOME and HOME point at the data folder.
  const auto output = run_process({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                   TREVANQUIL_INVOKE_PATH, "action_call", "font.list_system_fonts", "{}"},
                                  {"XDG_DATA_HOME=" + folders / "data", "HOME=" + folders / "data"});
  ASSERT_EQ(output.exit_code, 0) << output.err;
  EXPECT_EQ(listed(Json::parse(output.out)["content"], "full_name"), std::vector<std::string>{"Open"});
  // substr(6) drops the six-character "ERROR " prefix that LogCapture lines carry, leaving text to
  // search for in the program's stderr.
  EXPECT_NE(output.err.find(open_failure.substr(6)), std::string::npos)
      << output.err;
  EXPECT_NE(output.err.find(folder_skipped), std::string::npos) << output.err;
}

TEST(FontList, InvokeListsThisMachinesFonts) {
  TempAppData app_data;
  // This runs without FontFolders, so the machine's own font configuration is used.
  const auto output = run_invoke({"action_call", "font.list_system_fonts", R"({"exts":["ttf","otf"]})"},
                                 {"HOME=" + app_data.data_home()});
  ASSERT_EQ(output.exit_code, 0) << output.err;
  const Json answer = Json::parse(output.out);
  for (const auto& font : answer["content"]["fonts"]) {
    const std::string ext = font["ext"];
    // Every font listed must have one of the two requested extensions and must exist on disk.
    EXPECT_TRUE(ext == "ttf" || ext == "otf") << font["path"];
    EXPECT_TRUE(std::filesystem::exists(font["path"].get<std::string>()));
  }
  bool machine_has_fonts = false;
  std::error_code ignored;
  // The error_code overloads keep a missing or unreadable /usr/share/fonts from throwing, and the
  // loop simply ends.
  for (auto it = std::filesystem::recursive_directory_iterator(
           "/usr/share/fonts", std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Only a lower-case ".ttf" counts, which matches the case-sensitive filter in the request.
    machine_has_fonts = machine_has_fonts || it->path().extension() == ".ttf";
  }
  if (machine_has_fonts) {
    // An empty answer is allowed only when the machine holds no .ttf under /usr/share/fonts.
    EXPECT_FALSE(answer["content"]["fonts"].empty());
  }
}

}  // namespace
