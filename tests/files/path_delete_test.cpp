/*
 * Tests delete_paths and is_inside_app_data from lib/path_delete.h directly, and the path.delete
 * command through call_error and the invoke program. Paths inside the app data folder are removed
 * for good. Any other path is handed to a trash callback, which for the command is the freedesktop
 * trash under XDG_DATA_HOME. The tests check several rules: the inside test works on whole
 * normalised components, a link in the data folder is removed as a link rather than entered, a
 * trash failure stops the run without deleting anything instead, and the content is the count of
 * handled paths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command_calls.h"
#include "lib/path_delete.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// ".", ".." and doubled slashes are normalised, and components are compared whole, so
// "TrevanquilOther" and app + "Other" are outside. A missing path below app still counts as
// inside, and a relative path counts as outside.
TEST(PathDelete, InsideTestUsesWholeNormalisedComponents) {
  TempDir temp;
  const std::string app = temp / "Trevanquil";
  fs::create_directories(app + "/sub");
  fs::create_directories(temp / "TrevanquilOther");
  fs::create_directories(temp / "elsewhere");
  fs::create_directory_symlink(temp / "elsewhere", app + "/link");
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {app, true},
      {app + "/", true},
      {app + "/sub/a.txt", true},
      {app + "/./sub//a.txt", true},
      {app + "/missing/deeper/x", true},
      {app + "/link", true},  // the link itself, removed as a link
      {app + "/../x", false},
      {app + "/sub/../../x", false},
      {temp / "TrevanquilOther/x", false},
      {app + "Other", false},
      {app + "/link/file.txt", false},  // really lies outside
      {app + "/link/.", false},         // the outside folder itself
      {app + "/link/..", false},        // the folder above the link's target
      {app + "/link/../x", false},
      {app + "/sub/..", true},          // the folder itself
      {app + "/link/../Trevanquil/sub", true},
      {"relative/x", false},
  };
  // Anything reached through the link is judged by where the link points. For example,
  // app/link/../Trevanquil/sub goes to temp/elsewhere, then up to temp, then down to app/sub, so
  // it is inside. The path is streamed so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(is_inside_app_data(c.path, app), c.inside) << c.path;
}

TEST(PathDelete, TrashFailureStopsAndNothingIsDeletedInstead) {
  TempDir temp;
  const std::string app = temp / "app";
  fs::create_directories(app + "/cache");
  write_file(app + "/cache/a", "a");
  write_file(temp / "first.txt", "1");
  write_file(temp / "second.txt", "2");
  write_file(temp / "third.txt", "3");
  std::vector<std::string> trashed;
  // This callback refuses any path containing "second" and records every other path it is given.
  auto trash = [&](const std::string& path) -> Status {
    if (path.find("second") != std::string::npos) return make_error("Trash refused");
    trashed.push_back(path);
    return {};
  };
  // The inside cache folder is removed. Of the outside paths, first.txt is trashed and the refusal
  // of second.txt ends the call with the callback's message. third.txt is never offered to the
  // trash, and the refused file is not deleted instead.
  auto handled = delete_paths({temp / "first.txt", app + "/cache", temp / "second.txt", temp / "third.txt"}, app, trash);
  ASSERT_FALSE(handled.ok());
  EXPECT_EQ(handled.message(), "Trash refused");
  EXPECT_FALSE(fs::exists(app + "/cache"));
  EXPECT_EQ(trashed, std::vector<std::string>{temp / "first.txt"});
  EXPECT_EQ(read_file(temp / "second.txt"), "2");
  EXPECT_EQ(read_file(temp / "third.txt"), "3");
}

TEST(PathDelete, InsideFoldersGoForGoodWithoutEnteringLinks) {
  TempDir temp;
  const std::string app = temp / "app";
  fs::create_directories(app + "/tmp/nested");
  fs::create_directories(temp / "precious");
  write_file(temp / "precious/keep.txt", "keep");
  fs::create_directory_symlink(temp / "precious", app + "/tmp/nested/to_precious");
  fs::create_directory_symlink(temp / "precious", app + "/top_link");
  // Every call to this callback fails, so the successful answer shows that none of these inside
  // paths went to the trash.
  auto refuse = [](const std::string& path) -> Status { return make_error("no trash for " + path); };
  // tmp is removed whole without following the nested link into precious, and top_link goes as a
  // link. never-was is counted as handled, giving 3.
  auto handled = delete_paths({app + "/tmp", app + "/top_link", app + "/never-was"}, app, refuse);
  ASSERT_TRUE(handled.ok()) << handled.message();
  EXPECT_EQ(*handled, 3u);
  EXPECT_FALSE(fs::exists(app + "/tmp"));
  EXPECT_FALSE(fs::is_symlink(app + "/top_link"));
  EXPECT_EQ(read_file(temp / "precious/keep.txt"), "keep");
}

// Through the harness, with the freedesktop trash below a temporary XDG_DATA_HOME.
TEST(PathDelete, OutsidePathsLandInTheTrashWithTheirInfo) {
  TempDir temp;
  const std::string data_home = temp / "data";
  const std::string app = data_home + "/Trevanquil";
  fs::create_directories(app + "/.temp");
  fs::create_directories(temp / "home/Desktop");
  write_file(app + "/.temp/scratch.tmp", "scratch");
  write_file(temp / "home/Desktop/notes.txt", "my notes");
  // These variables are passed to the invoked program so that both its app data folder and its
  // trash lie inside temp.
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + data_home, "HOME=" + (temp / "home")};
  // 7 and "" are skipped, while the missing inside path app/gone still counts, so the content is
  // 3: scratch.tmp, notes.txt and gone.
  const Json params = {{"input_paths", {app + "/.temp/scratch.tmp", 7, "", temp / "home/Desktop/notes.txt", app + "/gone"}}};
  auto run = run_invoke({"file_function_command_invoke", "path.delete", params.dump()}, env);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Json::parse(run.out)["content"], 3);
  EXPECT_FALSE(fs::exists(app + "/.temp/scratch.tmp"));
  EXPECT_FALSE(fs::exists(temp / "home/Desktop/notes.txt"));
  // A trashed file keeps its name under Trash/files and gets a matching .trashinfo under
  // Trash/info. The inside scratch.tmp is removed for good and never appears in the trash.
  EXPECT_EQ(read_file(data_home + "/Trash/files/notes.txt"), "my notes");
  EXPECT_TRUE(fs::exists(data_home + "/Trash/info/notes.txt.trashinfo"));
  EXPECT_FALSE(fs::exists(data_home + "/Trash/files/scratch.tmp"));

  // A missing path outside fails after the inside paths were handled.
  write_file(app + "/later.tmp", "x");
  auto missing = run_invoke({"file_function_command_invoke", "path.delete",
                             Json{{"paths", {temp / "home/nope.txt", app + "/later.tmp"}}}.dump()}, env);
  // The invoke program reports a failure by exiting with 1 and printing a line that starts with
  // "ERR: ".
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out.rfind("ERR: ", 0), 0u) << missing.out;
  EXPECT_FALSE(fs::exists(app + "/later.tmp"));
  // Entries that are all skipped answer 0 rather than an error, and "paths" works as an alias.
  auto nothing = run_invoke({"file_function_command_invoke", "path.delete", R"({"paths":[1,"",null]})"}, env);
  EXPECT_EQ(Json::parse(nothing.out)["content"], 0);
}

// Requests that tried to reach outside the data folder: a NUL byte that cut the path
// short, and links inside the data folder followed by "..", "." or a name.
TEST(PathDelete, NulBytesAndInsideLinksNeverRemoveOutsideFilesForGood) {
  TempDir temp;
  const std::string data_home = temp / "data";
  const std::string app = data_home + "/Trevanquil";
  const std::string outside = temp / "outside";
  fs::create_directories(app + "/own");
  write_file(app + "/own/mine.txt", "mine");
  write_file(outside + "/victim/keep.txt", "victim");
  write_file(outside + "/dir/file", "file");
  fs::create_directories(outside + "/dir/sub");
  write_file(outside + "/up/down/deep.txt", "deep");
  write_file(outside + "/emptied/a.txt", "a");
  fs::create_directory_symlink(outside + "/dir/sub", app + "/link");
  fs::create_directory_symlink(outside + "/up/down", app + "/cache");
  fs::create_directory_symlink(outside + "/emptied", app + "/link2");
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + data_home, "HOME=" + (temp / "home")};
  auto delete_one = [&](const std::string& path) {
    return run_invoke({"file_function_command_invoke", "path.delete", Json{{"input_paths", {path}}}.dump()}, env);
  };

  std::string climb;
  for (int i = 0; i < 40; ++i) climb += "/..";
  // Forty "/.." segments climb to the root before app + "/x", so after the NUL the whole string
  // normalises to a path inside. The command refuses the request outright, whatever follows the
  // NUL.
  auto cut = delete_one(outside + "/victim" + std::string(1, '\0') + climb + app + "/x");
  EXPECT_EQ(cut.exit_code, 1);
  EXPECT_EQ(cut.out, "ERR: `input_paths` holds a NUL byte\n");
  EXPECT_EQ(read_file(outside + "/victim/keep.txt"), "victim");

  // Each of these really names something outside: it goes to the trash, whole.
  const struct {
    std::string path;
    std::string trashed;  // below Trash/files
    std::string content;
  } cases[] = {
      {app + "/link/../file", "file", "file"},
      {app + "/cache/..", "up/down/deep.txt", "deep"},
      {app + "/link2/.", "emptied/a.txt", "a"},
  };
  for (const auto& c : cases) {
    auto run = delete_one(c.path);
    ASSERT_EQ(run.exit_code, 0) << c.path << ": " << run.out << run.err;
    EXPECT_EQ(Json::parse(run.out)["content"], 1) << c.path;
    EXPECT_EQ(read_file(data_home + "/Trash/files/" + c.trashed), c.content) << c.path;
  }
  EXPECT_FALSE(fs::exists(outside + "/dir/file"));
  // Only the named file went, so its sibling folder remains, and the links inside the data folder
  // themselves are left in place.
  EXPECT_TRUE(fs::is_directory(outside + "/dir/sub"));
  EXPECT_TRUE(fs::is_symlink(app + "/link"));
  EXPECT_TRUE(fs::is_symlink(app + "/link2"));
  EXPECT_EQ(read_file(app + "/own/mine.txt"), "mine");
}

TEST(PathDelete, ParameterFaults) {
  TempAppData app_data;
  EXPECT_EQ(call_error("path.delete", Json::object()), "parameter `input_paths` or `paths` is required");
  // When both keys are given, input_paths is checked first, so a null there fails even though
  // paths is a valid array.
  EXPECT_EQ(call_error("path.delete", {{"input_paths", nullptr}, {"paths", Json::array()}}), "input_paths must be an array");
  EXPECT_EQ(call_error("path.delete", {{"paths", "x"}}), "paths must be an array");
}

}  // namespace
