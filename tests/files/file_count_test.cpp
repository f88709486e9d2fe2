/*
 * Tests file.count_files, which returns one statistics object per input path plus a "total". Each
 * object holds folder and file counts, a size sum, and per-extension counts and sizes. The cases
 * cover single files, empty and nested folders, HOME-relative keys, skipped and repeated inputs,
 * parameter errors, followed links with cycles, non-regular entries and deep nesting.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command_calls.h"
#include "lib/file_count.h"
#include "support/test_support.h"
#include "tree_fixture.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

TEST(CountFiles, SingleFileAndEmptyFolder) {
  TempDir temp;
  write_file(temp / "photo.JPG", std::string(1000, 'x'));
  fs::create_directory(temp / "empty");
  // A lone file counts no folder, and with one input the total equals that path's entry.
  const Json content = call_ok("file.count_files", {{"input_paths", {temp / "photo.JPG"}}}).content;
  const Json photo = {{"dir_quantity", 0}, {"file_quantity", 1}, {"file_quantity_of_types", {{"JPG", 1}}},
                      {"file_size_sum", 1000}, {"file_size_of_types", {{"JPG", 1000}}}, {"file_type_quantity", 1}};
  EXPECT_EQ(content[temp / "photo.JPG"], photo);
  EXPECT_EQ(content["total"], photo);
  // An empty folder counts itself, so dir_quantity is 1.
  const Json empty = call_ok("file.count_files", {{"input_paths", {temp / "empty"}}}).content[temp / "empty"];
  EXPECT_EQ(empty, (Json{{"dir_quantity", 1}, {"file_quantity", 0}, {"file_quantity_of_types", Json::object()},
                         {"file_size_sum", 0}, {"file_size_of_types", Json::object()}, {"file_type_quantity", 0}}));
}

TEST(CountFiles, TreeWithExtensionsCaseKept) {
  TempDir temp;
  fs::create_directories(temp / "f/sub");
  write_file(temp / "f/a.txt", std::string(10, 'a'));
  write_file(temp / "f/b.TXT", std::string(5, 'b'));
  write_file(temp / "f/sub/README", std::string(7, 'r'));
  const Json stats = call_ok("file.count_files", {{"input_paths", {temp / "f"}}}).content[temp / "f"];
  // f and sub make 2 folders and 10 + 5 + 7 = 22 bytes. Extensions keep their case, so "txt" and
  // "TXT" are separate types and README falls under the empty key, giving 3 types.
  EXPECT_EQ(stats["dir_quantity"], 2);
  EXPECT_EQ(stats["file_quantity"], 3);
  EXPECT_EQ(stats["file_size_sum"], 22);
  EXPECT_EQ(stats["file_type_quantity"], 3);
  EXPECT_EQ(stats["file_quantity_of_types"], (Json{{"", 1}, {"TXT", 1}, {"txt", 1}}));
  EXPECT_EQ(stats["file_size_of_types"], (Json{{"", 7}, {"TXT", 5}, {"txt", 10}}));
}

TEST(CountFiles, KeysAreHomeRelativeAndTheTotalCountsRepeats) {
  TempDir home;
  ScopedEnv env("HOME", home.path().c_str());
  write_file(home / "one.txt", "1");
  write_file(home / "two.png", "22");
  // With HOME set to home, keys begin with "~", and 5, "" and null are skipped. The repeated
  // one.txt keeps a single key, so content has 3 keys. The total still counts it again: 1 + 2 + 1
  // = 4 bytes over 3 files.
  const Json content = call_ok("file.count_files",
                               {{"input_paths", {home / "one.txt", 5, "", nullptr, home / "two.png", home / "one.txt"}}})
                           .content;
  EXPECT_EQ(content.size(), 3u);
  EXPECT_EQ(content["~/one.txt"]["file_quantity"], 1);
  EXPECT_EQ(content["total"]["file_quantity"], 3);
  EXPECT_EQ(content["total"]["file_size_sum"], 4);
  EXPECT_EQ(content["total"]["file_quantity_of_types"], (Json{{"png", 1}, {"txt", 2}}));
  // With no usable input only the total remains, equal to a fresh counter's JSON.
  EXPECT_EQ(call_ok("file.count_files", {{"input_paths", {"", 3}}}).content,
            (Json{{"total", file_counter_to_json(new_file_counter())}}));
}

TEST(CountFiles, ParameterFaultsAndMissingPaths) {
  TempDir temp;
  EXPECT_EQ(call_error("file.count_files", Json::object()), "`input_paths` is required");
  EXPECT_EQ(call_error("file.count_files", {{"input_paths", "x"}}), "`input_paths` must be an array");
  EXPECT_EQ(call_error("file.count_files", {{"input_paths", {temp / "missing"}}}), "No such file or directory (os error 2)");
  fs::create_symlink(temp / "nowhere", temp / "dangling");
  fs::create_directory(temp / "d");
  fs::create_symlink(temp / "nowhere", temp / "d/dangling");
  // A dangling link inside the folder fails the whole call with the OS error, because links are
  // followed to their targets.
  EXPECT_EQ(call_error("file.count_files", {{"input_paths", {temp / "d"}}}), "No such file or directory (os error 2)");
}

// Links are followed, a cycle is walked once, a non-UTF-8 name is still counted.
TEST(CountFiles, LinkCycleEndsAndEveryRealEntryCounts) {
  TreeFixture tree;
  const Json stats = call_ok("file.count_files", {{"input_paths", {tree.root}}}).content[tree.root];
  // tree, sub, deeper, to_outside (-> outside); cycle is not entered again.
  EXPECT_EQ(stats["dir_quantity"], 4 + 1);
  // a.txt, b.TXT, README, c.tmp, name\xff.tmp, file_link.tmp, outside/keep.tmp
  EXPECT_EQ(stats["file_quantity"], 7);
  // Sizes in the order of the file list above, 35 bytes in all.
  EXPECT_EQ(stats["file_size_sum"], 10 + 5 + 7 + 3 + 2 + 4 + 4);
  EXPECT_EQ(stats["file_quantity_of_types"]["tmp"], 4);
}

TEST(CountFiles, LinkLadderEntersEachRealFolderOnce) {
  TempDir temp;
  const std::string top = make_link_ladder(temp.path(), 20);
  const Json stats = call_ok("file.count_files", {{"input_paths", {top}}}).content[top];
  EXPECT_EQ(stats["file_quantity"], 1);
  EXPECT_EQ(stats["file_size_sum"], 4);
  // The top folder and both links of each of the 20 rungs; only one of them is entered.
  EXPECT_EQ(stats["dir_quantity"], 1 + 2 * 20);
}

TEST(CountFiles, SocketsArePassedOver) {
  TempDir temp;
  fs::create_directory(temp / "d");
  write_file(temp / "d/a.txt", "a");
  ASSERT_EQ(mkfifo((temp / "d/pipe").c_str(), 0600), 0);
  // The named pipe counts as neither a file nor a folder, so only a.txt and d itself are counted.
  const Json stats = call_ok("file.count_files", {{"input_paths", {temp / "d"}}}).content[temp / "d"];
  EXPECT_EQ(stats["file_quantity"], 1);
  EXPECT_EQ(stats["dir_quantity"], 1);
}

TEST(CountFiles, DeepTreesDoNotExhaustTheStack) {
  TempDir temp;
  std::string path = temp.path();
  for (int i = 0; i < 300; ++i) {
    path += "/d";
  }
  fs::create_directories(path);
  write_file(path + "/leaf.txt", "x");
  // Counting starts at the first "d", so all 300 nested folders are counted, the start included.
  const Json stats = call_ok("file.count_files", {{"input_paths", {temp / "d"}}}).content[temp / "d"];
  EXPECT_EQ(stats["dir_quantity"], 300);
  EXPECT_EQ(stats["file_quantity"], 1);
}

}  // namespace
