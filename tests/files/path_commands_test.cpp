/*
 * Tests the smaller path commands, path.read and dir.list through call_ok and call_error, checking
 * either the content or the exact error text. Several commands accept alias parameter names, such
 * as input_path or path, file_path or path, and input_dir or dir, and the tests use them side by
 * side. Commands that depend on the environment run under ScopedEnv or TempAppData, so HOME,
 * XDG_DATA_HOME and the app data folder point into temporary folders while the test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "command_calls.h"
#include "support/test_support.h"
#include "tree_fixture.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// A dangling link answers false even though the link itself exists, so existence is judged on the
// link's target. The alias "path" is accepted in place of "input_path".
TEST(PathCommands, ExistsFollowsLinks) {
  TempDir temp;
  write_file(temp / "a.txt", "a");
  fs::create_symlink(temp / "nowhere", temp / "broken");
  EXPECT_EQ(call_ok("path.exists", {{"input_path", temp / "a.txt"}}).content, true);
  EXPECT_EQ(call_ok("path.exists", {{"path", temp / "broken"}}).content, false);
  EXPECT_EQ(call_error("path.exists", Json::object()), "Missing parameter: input_path");
}

// Only ext is lower-cased, while stem and dir keep their case. The second call shows the lowering
// also covers non-ASCII letters: "ÖRT" gives "ört".
TEST(PathCommands, SplitLowerCasesTheExtension) {
  const Json split = call_ok("path.split", {{"file_path", "/a/Photo.PNG"}}).content;
  EXPECT_EQ(split, (Json{{"dir", "/a"}, {"ext", "png"}, {"stem", "Photo"}}));
  EXPECT_EQ(call_ok("path.split", {{"path", "/a/Ä.ÖRT"}}).content["ext"], "ört");
}

TEST(PathCommands, JoinTable) {
  struct Case {
    Json parts;
    std::string joined;
  } cases[] = {
      {{"/a", "b", "c.txt"}, "/a/b/c.txt"},
      {{"/a", "/b"}, "/b"},
      {{"a", 5, "b"}, "a/b"},
      {{"a", ""}, "a/"},
      {{"/a/", "b"}, "/a/b"},
      {Json::array(), ""},
  };
  // The cases show the joining rules. A later absolute part restarts the path, non-string parts
  // are skipped, an empty last part leaves a trailing slash, a part's own trailing slash is not
  // doubled, and an empty array joins to "". The parts are streamed so that a failing case names
  // itself.
  for (const auto& c : cases) EXPECT_EQ(call_ok("path.join", {{"parts", c.parts}}).content, c.joined) << c.parts.dump();
  EXPECT_EQ(call_error("path.join", Json::object()), "`parts` is required");
  EXPECT_EQ(call_error("path.join", {{"parts", "a"}}), "`parts` must be an array");
}

TEST(PathCommands, HomeFormsBothWays) {
  TempDir home;
  ScopedEnv env("HOME", home.path().c_str());
  // The relative form swaps the HOME prefix for "~" and leaves other paths as they are. The
  // absolute form expands "~/x.png" but keeps a bare "~" unchanged.
  EXPECT_EQ(call_ok("path.relative.with_home_dir", {{"input_paths", {home / "x.png", "/elsewhere"}}}).content,
            (Json{"~/x.png", "/elsewhere"}));
  EXPECT_EQ(call_ok("path.absolute.with_home_dir", {{"input_paths", {"~/x.png", "~"}}}).content,
            (Json{home / "x.png", "~"}));
  EXPECT_EQ(call_ok("path.relative.with_home_dir", {{"input_paths", Json::array()}}).content, Json::array());
  for (const char* command : {"path.relative.with_home_dir", "path.absolute.with_home_dir"}) {
    EXPECT_EQ(call_error(command, Json::object()), "input_paths is required");
    EXPECT_EQ(call_error(command, {{"input_paths", nullptr}}), "input_paths must be an array");
    // A single non-string element fails the whole call, and the message names the JSON type and
    // its value.
    EXPECT_EQ(call_error(command, {{"input_paths", {"a", 5}}}), "path must be a string: Number(5)");
  }
}

TEST(PathCommands, MakeUnusedPathNumbersAndIgnoresABadExtension) {
  TempDir temp;
  write_file(temp / "pic.png", "");
  write_file(temp / "pic-1.png", "");
  // pic.png and pic-1.png already exist, so the first free number is 2. The alias input_file is
  // accepted here.
  EXPECT_EQ(call_ok("path.make_unused_path", {{"input_file", temp / "pic.png"}}).content, temp / "pic-2.png");
  // An empty or non-string ext is ignored, so the input's own extension is kept.
  EXPECT_EQ(call_ok("path.make_unused_path", {{"input_path", temp / "pic.png"}, {"ext", ""}}).content, temp / "pic-2.png");
  EXPECT_EQ(call_ok("path.make_unused_path", {{"input_path", temp / "pic.png"}, {"ext", 5}}).content, temp / "pic-2.png");
  // to_format replaces the extension, and because pic.webp is free, no number is added.
  EXPECT_EQ(call_ok("path.make_unused_path", {{"input_path", temp / "pic.png"}, {"to_format", "webp"}}).content,
            temp / "pic.webp");
}

TEST(PathCommands, NewTempFilePathChoices) {
  TempAppData app_data;
  // The name must be a lower-case version-4 UUID followed by ".tmp". The regex fixes the version
  // digit to 4 and the next group's first digit to 8, 9, a or b.
  const std::regex uuid_name(R"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\.tmp)");
  const std::string plain = call_ok("path.new_temp_file_path", Json::object()).content;
  // rfind(prefix, 0) == 0 is a starts-with check. The command creates the .temp folder but never
  // the file itself.
  EXPECT_EQ(plain.rfind(app_data.app_data_dir() + "/.temp/", 0), 0u) << plain;
  EXPECT_TRUE(std::regex_match(fs::path(plain).filename().string(), uuid_name)) << plain;
  EXPECT_TRUE(fs::is_directory(app_data.app_data_dir() + "/.temp"));
  EXPECT_FALSE(fs::exists(plain));
  TempDir other;
  // An empty parent_dir wins over dir and means the default .temp folder. "extension" works as an
  // alias for ext.
  const std::string chosen =
      call_ok("path.new_temp_file_path", {{"parent_dir", ""}, {"dir", other.path()}, {"extension", "png"}}).content;
  EXPECT_EQ(chosen.rfind(app_data.app_data_dir() + "/.temp/", 0), 0u);
  EXPECT_EQ(chosen.substr(chosen.size() - 4), ".png");
  // A dir that does not exist yet is still accepted as the parent folder.
  const std::string in_dir = call_ok("path.new_temp_file_path", {{"dir", other / "sub"}, {"ext", "bin"}}).content;
  EXPECT_EQ(in_dir.rfind(other / "sub/", 0), 0u);
  // Each option is type-checked under its own name, and even null is refused.
  EXPECT_EQ(call_error("path.new_temp_file_path", {{"ext", nullptr}}), "ext must be a string");
  EXPECT_EQ(call_error("path.new_temp_file_path", {{"extension", 1}}), "extension must be a string");
  // parent_dir is checked first, even when dir is a valid string.
  EXPECT_EQ(call_error("path.new_temp_file_path", {{"parent_dir", 1}, {"dir", "x"}}), "parent_dir must be a string");
  EXPECT_EQ(call_error("path.new_temp_file_path", {{"dir", false}}), "dir must be a string");
}

TEST(PathCommands, ADataFolderThatIsNotTextIsRefused) {
  TempDir root;
  // The data home name ends in a byte that is not valid UTF-8.
  const std::string data_home = root / "data\xff";
  ScopedEnv data("XDG_DATA_HOME", data_home.c_str());
  EXPECT_EQ(call_error("path.new_temp_file_path", Json::object()), "Failed to get temporary file path");
  // The folder is made before the name is found wanting, and stays.
  EXPECT_TRUE(fs::is_directory(data_home + "/Trevanquil/.temp"));
  // path.locate.app_data_dir reports the UTF-8 failure itself, while path.new_temp_file_path
  // answers only its generic message.
  EXPECT_EQ(call_error("path.locate.app_data_dir", Json::object()), "path contains invalid UTF-8 characters");
  // A folder given as text still serves.
  const std::string given = call_ok("path.new_temp_file_path", {{"dir", root / "ok"}}).content;
  EXPECT_EQ(given.rfind(root / "ok/", 0), 0u) << given;
}

TEST(PathCommands, LocateSkipsWhatIsNotThere) {
  TempDir temp;
  EXPECT_EQ(call_error("path.locate", Json::object()), "Missing input_paths");
  // A non-array input_paths is reported exactly as a missing one.
  EXPECT_EQ(call_error("path.locate", {{"input_paths", "x"}}), "Missing input_paths");
  // Only missing, empty and non-text entries: nothing is shown and the answer is null.
  EXPECT_EQ(call_ok("path.locate", {{"input_paths", {temp / "missing", "", 4}}}).content, nullptr);
  TempAppData app_data;
  // path.locate.app_data_dir also answers null when it succeeds.
  EXPECT_EQ(call_ok("path.locate.app_data_dir", Json::object()).content, nullptr);
}

}  // namespace

namespace {

TEST(PathRead, TextMembersFromThePathAndListsOnRequest) {
  TempDir temp;
  fs::create_directory(temp / "photos");
  write_file(temp / "photos/IMG.JPG", "x");
  // Asking a file for list_sub_names adds no sub_names member, so listing only applies to folders.
  // Note that the member is spelled is_exists.
  const Json file = call_ok("path.read", {{"file_path", temp / "photos/IMG.JPG"}, {"list_sub_names", true}}).content;
  EXPECT_EQ(file, (Json{{"is_exists", true}, {"is_file", true}, {"is_dir", false}, {"parent_dir", temp / "photos"},
                        {"file_name", "IMG.JPG"}, {"file_stem", "IMG"}, {"file_ext", "jpg"}}));
  const Json folder =
      call_ok("path.read", {{"path", temp / "photos"}, {"list_sub_names", true}, {"list_sub_paths", true}}).content;
  EXPECT_EQ(folder["sub_names"], Json::array({"IMG.JPG"}));
  EXPECT_EQ(folder["sub_paths"], Json::array({temp / "photos/IMG.JPG"}));
  // The string "true" does not switch listing on, and unlike dir.list it raises no type error
  // either.
  EXPECT_FALSE(call_ok("path.read", {{"path", temp / "photos"}, {"list_sub_names", "true"}}).content.contains("sub_names"));
  // A missing path still gets its name split, with the extension lower-cased.
  const Json missing = call_ok("path.read", {{"path", temp / "gone.TXT"}}).content;
  EXPECT_EQ(missing["is_exists"], false);
  EXPECT_EQ(missing["file_ext"], "txt");
}

TEST(DirList, FlagsPatternsAndOddTrees) {
  TreeFixture tree;
  // A folder that does not exist answers an empty list, not an error.
  EXPECT_EQ(call_ok("dir.list", {{"input_dir", tree.temp / "missing"}}).content, Json::array());
  // Only two names match even though sub/deeper/c.tmp also ends in .tmp, so the listing covers
  // only the folder's own entries.
  const Json tmp_names = call_ok("dir.list", {{"dir", tree.root}, {"pattern", "\\.tmp$"}}).content;
  EXPECT_EQ(tmp_names.size(), 2u);  // the link to a file and the name that is not UTF-8
  // The full paths, including the name that is not UTF-8, must still turn into text.
  EXPECT_NO_THROW((void)to_compact_text(call_ok("dir.list", {{"dir", tree.root}, {"is_full_path", true}}).content));
  // Each option must have the right JSON type, and null or a string "true" is refused with the
  // option's name.
  EXPECT_EQ(call_error("dir.list", {{"dir", tree.root}, {"pattern", nullptr}}), "regex `pattern` must be a string");
  EXPECT_EQ(call_error("dir.list", {{"dir", tree.root}, {"is_full_path", "true"}}), "is_full_path must be a boolean");
  EXPECT_EQ(call_error("dir.list", {{"dir", tree.root}, {"ignore_file", 1}}), "ignore_file must be a boolean");
  EXPECT_EQ(call_error("dir.list", {{"dir", tree.root}, {"ignore_dir", nullptr}}), "ignore_dir must be a boolean");
}

}  // namespace
