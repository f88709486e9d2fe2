#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "lib/paths.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::ScopedEnv;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

bool is_dir(const std::string& path) { return std::filesystem::is_directory(path); }

TEST(EnsureParentDir, CreatesMissingAncestorsOnly) {
  TempDir temp;
  const std::string file = temp / "a/b/c.txt";
  ASSERT_TRUE(ensure_parent_dir(file).ok());
  EXPECT_TRUE(is_dir(temp / "a/b"));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Running again over existing folders is fine.
  EXPECT_TRUE(ensure_parent_dir(file).ok());
}

TEST(EnsureParentDir, RootHasNoParentAndBareNameNeedsNothing) {
  auto root = ensure_parent_dir("/");
  ASSERT_FALSE(root.ok());
  EXPECT_EQ(root.message(), "Failed to get parent dir");
  EXPECT_FALSE(ensure_parent_dir("").ok());
  EXPECT_TRUE(ensure_parent_dir("bare-name-that-needs-no-folder.txt").ok());
}

TEST(EnsureParentDir, FileInTheWayIsTheSystemError) {
  TempDir temp;
  write_file(temp / "blocker", "x");
  auto made = ensure_parent_dir(temp / "blocker/inner/c.txt");
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.message().find("(os error "), std::string::npos) << made.message();
  EXPECT_FALSE(std::filesystem::exists(temp / "blocker/inner"));
}

TEST(NewTempFilePath, UuidNameInAFolderItCreates) {
  TempDir temp;
  const std::string folder = temp / "made/here";
  auto path = new_temp_file_path(folder, "tmp");
  ASSERT_TRUE(path.ok()) << path.message();
  EXPECT_TRUE(is_dir(folder));
  const std::regex expected(folder + "/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.tmp");
  EXPECT_TRUE(std::regex_match(*path, expected)) << *path;
  EXPECT_FALSE(std::filesystem::exists(*path));

  auto second = new_temp_file_path(folder, "tmp");
  ASSERT_TRUE(second.ok());
  EXPECT_NE(*path, *second);
}

TEST(NewTempFilePath, EmptyExtensionLeavesNoTrailingDot) {
  TempDir temp;
  auto path = new_temp_file_path(temp.path(), "");
  ASSERT_TRUE(path.ok());
  const std::string name = path->substr(temp.path().size() + 1);
  EXPECT_EQ(name.size(), 36u) << name;
  EXPECT_EQ(name.find('.'), std::string::npos);
}

TEST(NewTempFilePath, FolderThatCannotBeMadeIsTheSystemError) {
  TempDir temp;
  write_file(temp / "file", "x");
  auto path = new_temp_file_path(temp / "file/sub", "tmp");
  ASSERT_FALSE(path.ok());
  EXPECT_NE(path.message().find("(os error "), std::string::npos) << path.message();
}

TEST(HomeDirForms, ShortFormAndBack) {
  ScopedEnv home("HOME", "/home/ann");
  const std::pair<std::string, std::string> relative[] = {
      {"/home/ann/Desktop/x.png", "~/Desktop/x.png"},
      {"/home/anna/x", "~a/x"},
      {"/HOME/ann/x", "/HOME/ann/x"},
      {"/home/ann", "~"},
      {"/backup/home/ann", "/backup/home/ann"},
      {"/home/ann/copy/home/ann/x", "~/copy~/x"},
      {"", ""},
  };
  for (const auto& [path, expected] : relative) EXPECT_EQ(relative_with_home_dir(path), expected) << path;

  const std::pair<std::string, std::string> absolute[] = {
      {"~/Desktop", "/home/ann/Desktop"},
      {"~", "~"},
      {"~Desktop", "~Desktop"},
      {"x~/y", "x~/y"},
      {"~/a~/b", "/home/ann/a/home/ann/b"},
      {"", ""},
  };
  for (const auto& [path, expected] : absolute) EXPECT_EQ(absolute_with_home_dir(path), expected) << path;
}

TEST(HomeDirForms, PathsOutsideHomeStayUnchanged) {
  ScopedEnv home("HOME", "/nonexistent-home-for-test");
  EXPECT_EQ(relative_with_home_dir("/srv/data"), "/srv/data");
  EXPECT_EQ(absolute_with_home_dir("x/~/y"), "x/~/y");
}

TEST(MakeUnusedPath, NumbersUntilFree) {
  TempDir temp;
  const std::string pic = temp / "pic.png";
  EXPECT_EQ(make_unused_path(pic), pic);
  write_file(pic, "x");
  EXPECT_EQ(make_unused_path(pic), temp / "pic-1.png");
  write_file(temp / "pic-1.png", "x");
  EXPECT_EQ(make_unused_path(pic), temp / "pic-2.png");
  EXPECT_EQ(make_unused_path(pic, "webp"), temp / "pic.webp");
  // A given extension keeps its leading dot.
  EXPECT_EQ(make_unused_path(pic, ".webp"), temp / "pic..webp");
}

TEST(MakeUnusedPath, NoExtensionMeansNoTrailingDot) {
  TempDir temp;
  const std::string notes = temp / "notes";
  EXPECT_EQ(make_unused_path(notes), notes);
  write_file(notes, "x");
  EXPECT_EQ(make_unused_path(notes), temp / "notes-1");
  std::filesystem::create_directory(temp / "notes-1");
  EXPECT_EQ(make_unused_path(notes), temp / "notes-2");
  EXPECT_EQ(make_unused_path(temp / "pic.png", ""), temp / "pic");
}

TEST(MakeUnusedPath, DanglingLinkCountsAsFree) {
  TempDir temp;
  ASSERT_EQ(::symlink((temp / "missing").c_str(), (temp / "link.txt").c_str()), 0);
  EXPECT_EQ(make_unused_path(temp / "link.txt"), temp / "link.txt");
}

TEST(ListSubDirNames, KeepsFoldersAndLinksToFolders) {
  TempDir temp;
  std::filesystem::create_directories(temp / "root/one");
  std::filesystem::create_directories(temp / "root/two");
  std::filesystem::create_directories(temp / "elsewhere");
  write_file(temp / "root/file.txt", "x");
  ASSERT_EQ(::symlink((temp / "elsewhere").c_str(), (temp / "root/linked").c_str()), 0);
  ASSERT_EQ(::symlink((temp / "nowhere").c_str(), (temp / "root/dangling").c_str()), 0);
  // A name that is not valid UTF-8 cannot be handed on as text.
  std::filesystem::create_directories(temp / "root/bad\xff");

  auto names = list_sub_dir_names(temp / "root");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"linked", "one", "two"}));
}

TEST(ListSubDirNames, FileOrMissingFolderGivesNothing) {
  TempDir temp;
  write_file(temp / "file.txt", "x");
  EXPECT_TRUE(list_sub_dir_names(temp / "file.txt").empty());
  EXPECT_TRUE(list_sub_dir_names(temp / "missing").empty());
  EXPECT_TRUE(list_sub_dir_names("").empty());
}

}  // namespace
