// Where entries land: folders, sanitised names, links already standing in the output folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/zip_cmd.h"
#include "lib/zip/entry_name.h"
#include "support/test_support.h"
#include "zip/zip_fixtures.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

CommandAnswer unzip(const std::string& zip_path, const std::string& out) {
  return zip_unzip_file(Json{{"input_file", zip_path}, {"output_dir", out}});
}

TEST(UnzipPaths, FoldersAndBackslashNamesAnswerTheFolder) {
  TempDir dir;
  make_zip(dir / "a.zip", Json{{"entries",
                                {{{"name", "docs/"}},
                                 {{"name", "docs/a.txt"}, {"text", "A"}},
                                 {{"name", "b\\c.txt"}, {"text", "C"}},
                                 {{"name", "deep/er/file.txt"}, {"text", "D"}}}}});
  const std::string out = dir / "out";
  auto answer = unzip(dir / "a.zip", out);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(answer->status, "ok");
  EXPECT_EQ(answer->message, "File unzipped successfully");
  EXPECT_EQ(answer->output_paths, std::vector<std::string>{out});
  EXPECT_EQ(answer->content, Json(out));
  EXPECT_EQ(list_tree(out), (std::vector<std::string>{"b", "b/c.txt", "deep", "deep/er", "deep/er/file.txt", "docs",
                                                      "docs/a.txt"}));
  EXPECT_EQ(read_file(out + "/b/c.txt"), "C");
}

TEST(UnzipPaths, HostileNamesStayInsideTheOutputFolder) {
  TempDir dir;
  make_zip(dir / "evil.zip", Json{{"entries",
                                   {{{"name", "../../evil.txt"}, {"text", "1"}},
                                    {{"name", "C:/Windows/x.dll"}, {"text", "2"}},
                                    {{"name", "//server/share/x.txt"}, {"text", "3"}},
                                    {{"name", "a/../b.txt"}, {"text", "4"}},
                                    {{"name", "/abs/root.txt"}, {"text", "5"}},
                                    {{"name", "\\\\?\\C:\\v\\w.txt"}, {"text", "6"}},
                                    {{"name", "..\\..\\back.txt"}, {"text", "7"}},
                                    {{"name", "./"}}}}});
  const std::string out = dir / "box/out";
  auto answer = unzip(dir / "evil.zip", out);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(list_tree(out), (std::vector<std::string>{"Windows", "Windows/x.dll", "a", "a/b.txt", "abs",
                                                      "abs/root.txt", "back.txt", "evil.txt", "v", "v/w.txt",
                                                      "x.txt"}));
  EXPECT_EQ(list_tree(dir / "box"), (std::vector<std::string>{"out", "out/Windows", "out/Windows/x.dll", "out/a",
                                                              "out/a/b.txt", "out/abs", "out/abs/root.txt",
                                                              "out/back.txt", "out/evil.txt", "out/v", "out/v/w.txt",
                                                              "out/x.txt"}));
  EXPECT_EQ(read_file(out + "/x.txt"), "3");
}

TEST(UnzipPaths, SanitisedComponents) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a/b/c.txt", {"a", "b", "c.txt"}},
      {"a\\..\\b", {"a", "b"}},
      {std::string("name\0hidden/x", 13), {"name"}},
      {"C:relative.txt", {"relative.txt"}},
      {"\\\\?\\UNC\\srv\\share\\f", {"f"}},
      {"\\\\.\\device\\f", {"f"}},
      {"..", {}},
      {"././/", {}},
      {"x:y/z", {"y", "z"}},
      {"ab:c/z", {"ab:c", "z"}},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(zip::sanitized_components(name), expected) << name;
}

TEST(UnzipPaths, EmptyFileNameFailsOnTheFolderItself) {
  TempDir dir;
  make_zip(dir / "dots.zip", Json{{"entries", {{{"name", ".."}, {"text", "x"}}}}});
  auto answer = unzip(dir / "dots.zip", dir / "out");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message().rfind("Failed to create file \"" + (dir / "out") + "/\": ", 0), 0u) << answer.message();
}

TEST(UnzipPaths, LinksInTheOutputFolderAreNeverFollowed) {
  TempDir dir;
  write_file(dir / "outside/secret.txt", "keep");
  write_file(dir / "outside/linked.txt", "keep too");
  const std::string out = dir / "out";
  ::mkdir(out.c_str(), 0755);
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (out + "/sub").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "outside/secret.txt").c_str(), (out + "/file.txt").c_str()), 0);
  ASSERT_EQ(::link((dir / "outside/linked.txt").c_str(), (out + "/hard.txt").c_str()), 0);

  struct Case {
    const char* entry;
    const char* failure_start;
  };
  for (const Case& c : {Case{"sub/new.txt", "Failed to create directory"}, Case{"sub/", "Failed to create directory"},
                        Case{"file.txt", "Failed to create file"}}) {
    make_zip(dir / "l.zip", Json{{"entries", {{{"name", c.entry}, {"text", "overwritten"}}}}});
    auto answer = unzip(dir / "l.zip", out);
    ASSERT_FALSE(answer.ok()) << c.entry;
    EXPECT_EQ(answer.message().rfind(c.failure_start, 0), 0u) << answer.message();
  }
  // A hard link is replaced by a new file; its other name keeps the old content.
  make_zip(dir / "h.zip", Json{{"entries", {{{"name", "hard.txt"}, {"text", "new"}}}}});
  ASSERT_TRUE(unzip(dir / "h.zip", out).ok());
  EXPECT_EQ(read_file(out + "/hard.txt"), "new");
  EXPECT_EQ(list_tree(dir / "outside"), (std::vector<std::string>{"linked.txt", "secret.txt"}));
  EXPECT_EQ(read_file(dir / "outside/secret.txt"), "keep");
  EXPECT_EQ(read_file(dir / "outside/linked.txt"), "keep too");
}

TEST(UnzipPaths, StoredSymlinkBecomesAFileHoldingItsText) {
  TempDir dir;
  write_file(dir / "src/real.txt", "real");
  ASSERT_EQ(::symlink("/etc/passwd", (dir / "src/link").c_str()), 0);
  run_in(dir / "src", "zip -q -y ../s.zip real.txt link");
  auto answer = unzip(dir / "s.zip", dir / "out");
  ASSERT_TRUE(answer.ok()) << answer.message();
  struct stat info;
  ASSERT_EQ(::lstat((dir / "out/link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(read_file(dir / "out/link"), "/etc/passwd");
}

TEST(UnzipPaths, SecondExtractionOverwritesWithTheSameContent) {
  TempDir dir;
  make_zip(dir / "a.zip", Json{{"entries", {{{"name", "f/a.txt"}, {"text", "same"}}}}});
  ASSERT_TRUE(unzip(dir / "a.zip", dir / "out").ok());
  write_file(dir / "out/f/a.txt", "changed in between, and longer");
  ASSERT_TRUE(unzip(dir / "a.zip", dir / "out").ok());
  EXPECT_EQ(read_file(dir / "out/f/a.txt"), "same");
}

TEST(UnzipPaths, DuplicateNamesGiveOneEntryWithTheLaterData) {
  TempDir dir;
  make_zip(dir / "d.zip", Json{{"entries",
                                {{{"name", "same.txt"}, {"text", "first"}},
                                 {{"name", "other.txt"}, {"text", "o"}},
                                 {{"name", "same.txt"}, {"text", "second"}}}}});
  ASSERT_TRUE(unzip(dir / "d.zip", dir / "out").ok());
  EXPECT_EQ(read_file(dir / "out/same.txt"), "second");
  EXPECT_EQ(list_tree(dir / "out"), (std::vector<std::string>{"other.txt", "same.txt"}));
}

}  // namespace
