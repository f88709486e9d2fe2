/*
 * Tests the file.copy, file.rename, path.rename, file.get_name and file.get_extension commands on
 * real files in temporary folders, using call_ok and call_error. Copy tests cover overwriting,
 * folder creation, kept permissions, refusal of every alias of the input, and OS error texts.
 * Rename tests cover replacement, folders and the cross-file-system path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "command_calls.h"
#include "lib/file_transfer.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// 3,000,000 bytes cycling through 'a' to 'w'. The period of 23 means a block landing at a wrong
// offset would not compare equal.
std::string big_content() {
  std::string content;
  for (int i = 0; i < 3'000'000; ++i) content += static_cast<char>('a' + i % 23);
  return content;
}

TEST(FileCopy, OverwritesAndCreatesTheFolderChain) {
  TempDir temp;
  const std::string content = big_content();
  write_file(temp / "in.bin", content);
  write_file(temp / "old.bin", "old and longer than nothing");
  // The 27-byte old file is fully replaced. The answer is true, with the destination as the only
  // output path.
  auto result = call_ok("file.copy", {{"input_file", temp / "in.bin"}, {"output_file", temp / "old.bin"}});
  EXPECT_EQ(result.content, true);
  EXPECT_EQ(result.output_paths, std::vector<std::string>{temp / "old.bin"});
  EXPECT_EQ(read_file(temp / "old.bin"), content);
  // input_path and output_path work in place of the _file names, and the missing a/b chain is
  // created.
  call_ok("file.copy", {{"input_path", temp / "in.bin"}, {"output_path", temp / "a/b/c.bin"}});
  EXPECT_EQ(read_file(temp / "a/b/c.bin"), content);
  EXPECT_EQ(read_file(temp / "in.bin"), content);
}

TEST(FileCopy, KeepsTheInputModeAndLeavesNoTemporaryFiles) {
  TempDir temp;
  write_file(temp / "run.sh", "#!/bin/sh\n");
  ASSERT_EQ(chmod((temp / "run.sh").c_str(), 0750), 0);
  call_ok("file.copy", {{"input_file", temp / "run.sh"}, {"output_file", temp / "copy.sh"}});
  struct stat info;
  ASSERT_EQ(stat((temp / "copy.sh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0750u);
  // Exactly two entries, run.sh and copy.sh, so nothing temporary is left beside the copy.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2);
}

// Every way of naming the input as its own output is refused with the file intact.
TEST(FileCopy, OntoItselfIsRefusedWhateverTheName) {
  TempDir temp;
  const std::string input = temp / "data.bin";
  write_file(input, "precious");
  fs::create_hard_link(input, temp / "hard.bin");
  fs::create_symlink(input, temp / "soft.bin");
  fs::create_directory(temp / "sub");
  // The plain path, the hard link, the symbolic link and the path through sub/.. all name the same
  // file. Comparing path strings alone would not catch the hard link.
  for (const std::string& output : {input, temp / "hard.bin", temp / "soft.bin", temp / "sub/../data.bin"}) {
    const std::string error = call_error("file.copy", {{"input_file", input}, {"output_file", output}});
    EXPECT_NE(error.find("Cannot copy a file onto itself"), std::string::npos) << output << ": " << error;
    EXPECT_EQ(read_file(input), "precious") << output;
  }
}

TEST(FileCopy, MissingInputAndFolderInputAreOsErrors) {
  TempDir temp;
  // Error texts carry the OS message and errno number: 2 for a missing path and 21 for a folder.
  EXPECT_EQ(call_error("file.copy", {{"input_file", temp / "nope"}, {"output_file", temp / "x"}}),
            "No such file or directory (os error 2)");
  EXPECT_EQ(call_error("file.copy", {{"input_file", temp.path()}, {"output_file", temp / "x"}}),
            "Is a directory (os error 21)");
  EXPECT_EQ(call_error("file.copy", {{"output_file", temp / "x"}}), "Missing parameter: input_file");
  EXPECT_EQ(call_error("file.copy", {{"input_file", temp / "x"}}), "Missing parameter: output_file");
}

TEST(FileRename, ReplacesTheOutputAndCreatesFolders) {
  TempDir temp;
  write_file(temp / "a.txt", "A");
  write_file(temp / "b.txt", "B");
  // Each pass ends by moving the file back and recreating b.txt, so both command names start from
  // the same two files.
  for (const char* command : {"file.rename", "path.rename"}) {
    auto result = call_ok(command, {{"input_file", temp / "a.txt"}, {"output_file", temp / "b.txt"}});
    EXPECT_EQ(result.content, true);
    EXPECT_EQ(result.output_paths, std::vector<std::string>{temp / "b.txt"});
    EXPECT_FALSE(fs::exists(temp / "a.txt"));
    EXPECT_EQ(read_file(temp / "b.txt"), "A");
    call_ok(command, {{"input_file", temp / "b.txt"}, {"output_file", temp / "deep/er/a.txt"}});
    EXPECT_EQ(read_file(temp / "deep/er/a.txt"), "A");
    fs::rename(temp / "deep/er/a.txt", temp / "a.txt");
    write_file(temp / "b.txt", "B");
  }
  fs::create_directory(temp / "folder");
  // Rename also moves folders, not only files.
  call_ok("file.rename", {{"input_file", temp / "folder"}, {"output_file", temp / "moved"}});
  EXPECT_TRUE(fs::is_directory(temp / "moved"));
}

// /dev/shm is another file system here: the system move fails and copy-then-delete runs.
TEST(FileRename, AcrossFileSystemsCopiesThenDeletes) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no second file system";
  TempDir temp;
  const std::string input = temp / "in.bin";
  const std::string content = big_content();
  write_file(input, content);
  // mkdtemp fills in XXXXXX in place, so pattern then holds the created folder's path, used below
  // and by remove_all.
  char pattern[] = "/dev/shm/trevanquil-rename-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string output = std::string(pattern) + "/out.bin";
  call_ok("file.rename", {{"input_file", input}, {"output_file", output}});
  EXPECT_FALSE(fs::exists(input));
  EXPECT_EQ(read_file(output), content);
  // A folder cannot be copied: the copy's error comes back and the folder stays.
  fs::create_directory(temp / "folder");
  EXPECT_EQ(call_error("file.rename", {{"input_file", temp / "folder"}, {"output_file", std::string(pattern) + "/f"}}),
            "Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_directory(temp / "folder"));
  fs::remove_all(pattern);
}

TEST(FileNames, NameAndExtensionTable) {
  struct Case {
    std::string path;
    std::string name;  // "" when there is none
    std::string ext;
  } cases[] = {
      {"/docs/report.pdf", "report.pdf", "pdf"},
      {"/docs/", "docs", ""},
      {"/docs/..", "", ""},
      {"/", "", ""},
      {"photo.JPG", "photo.JPG", "JPG"},
      {"/a/archive.tar.gz", "archive.tar.gz", "gz"},
      {"/a/.gitignore", ".gitignore", ""},
      {"/a/README", "README", ""},
      {"/a/x./", "x.", ""},
  };
  // The name is the last component after any trailing slash; ".." and "/" have none and give
  // "Invalid file name". The extension follows the last dot with its case kept. It is empty for a
  // leading-dot name or a trailing dot, and is still asked for where the name is invalid.
  for (const auto& c : cases) {
    if (c.name.empty()) {
      EXPECT_EQ(call_error("file.get_name", {{"input_file", c.path}}), "Invalid file name") << c.path;
    } else {
      EXPECT_EQ(call_ok("file.get_name", {{"input_file", c.path}}).content, c.name) << c.path;
    }
    EXPECT_EQ(call_ok("file.get_extension", {{"input_path", c.path}}).content, c.ext) << c.path;
  }
}

}  // namespace
