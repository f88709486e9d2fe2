#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/file_find.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// a.png, png-notes.txt, b.PNG, sub/ (a folder), link-to-sub and link-to-a (links).
class FindInDir : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(temp_ / "dir/a.png", "x");
    write_file(temp_ / "dir/png-notes.txt", "x");
    write_file(temp_ / "dir/b.PNG", "x");
    std::filesystem::create_directories(temp_ / "dir/sub");
    ASSERT_EQ(::symlink((temp_ / "dir/sub").c_str(), (temp_ / "dir/link-to-sub").c_str()), 0);
    ASSERT_EQ(::symlink((temp_ / "dir/a.png").c_str(), (temp_ / "dir/link-to-a").c_str()), 0);
  }
  std::string dir() const { return temp_ / "dir"; }

  std::vector<std::string> find(const std::string& pattern, bool full, bool no_files, bool no_dirs) {
    auto found = find_in_dir(dir(), pattern, full, no_files, no_dirs);
    EXPECT_TRUE(found.ok()) << pattern << ": " << (found.ok() ? "" : found.message());
    return found.ok() ? sorted(*found) : std::vector<std::string>{"(failed)"};
  }

  TempDir temp_;
};

TEST_F(FindInDir, PatternSearchesAnywhereInTheName) {
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"png", {"a.png", "png-notes.txt"}},
      {"\\.png$", {"a.png"}},
      {"(?i)\\.png$", {"a.png", "b.PNG"}},
      {".*", {"a.png", "b.PNG", "link-to-a", "link-to-sub", "png-notes.txt", "sub"}},
      {"^sub$", {"sub"}},
      {"nothing-like-this", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.pattern, false, false, false), c.names) << c.pattern;
}

TEST_F(FindInDir, FullPathsJoinTheFolderAsGiven) {
  EXPECT_EQ(find("^a\\.png$", true, false, false), std::vector<std::string>{dir() + "/a.png"});
  auto with_slash = find_in_dir(dir() + "/", "^a\\.png$", true, false, false);
  ASSERT_TRUE(with_slash.ok());
  EXPECT_EQ(*with_slash, std::vector<std::string>{dir() + "/a.png"});
}

TEST_F(FindInDir, IgnoringByTheEntrysOwnType) {
  EXPECT_EQ(find(".*", false, true, false), (std::vector<std::string>{"link-to-a", "link-to-sub", "sub"}));
  EXPECT_EQ(find(".*", false, false, true),
            (std::vector<std::string>{"a.png", "b.PNG", "link-to-a", "link-to-sub", "png-notes.txt"}));
  // Links are neither files nor folders here.
  EXPECT_EQ(find(".*", false, true, true), (std::vector<std::string>{"link-to-a", "link-to-sub"}));
}

TEST_F(FindInDir, BadPatternFailsEvenForAnEmptyFolder) {
  std::filesystem::create_directories(temp_ / "empty");
  auto found = find_in_dir(temp_ / "empty", "(unclosed", false, false, false);
  ASSERT_FALSE(found.ok());
  EXPECT_NE(found.message().find("missing closing parenthesis"), std::string::npos) << found.message();
}

TEST_F(FindInDir, MissingFolderOrFileGivesNothingWithoutCompiling) {
  for (const std::string& folder : {temp_ / "missing", dir() + "/a.png", std::string()}) {
    auto found = find_in_dir(folder, "(unclosed", false, false, false);
    ASSERT_TRUE(found.ok()) << folder;
    EXPECT_TRUE(found->empty());
  }
}

TEST_F(FindInDir, UnreadableFolderIsAnError) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::filesystem::create_directories(temp_ / "locked");
  ::chmod((temp_ / "locked").c_str(), 0);
  auto found = find_in_dir(temp_ / "locked", ".*", false, false, false);
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.message(), "Error reading directory:" + (temp_ / "locked") + ". Permission denied (os error 13)");
}

TEST_F(FindInDir, NamesThatAreNotTextAreMatchedWithReplacement) {
  write_file(dir() + "/bad\xff.png", "x");
  EXPECT_EQ(find("^bad", false, false, false), std::vector<std::string>{"bad\xEF\xBF\xBD.png"});
}

}  // namespace
